/*
 * Joins the program folder, or the temporary folder in one case, with fixed file names; whether
 * the file exists is not checked.
 */
#include "app/ProgramFiles.h"

#include "platform/ui/ProgramFolder.h"
#include "platform/ui/TempFolder.h"

QString ProgramFiles::IntroMovie() {
    return ProgramFolder::Path() + QStringLiteral("/data/bjflash.swf");
}

QString ProgramFiles::Banner() {
    QString folder = ProgramFolder::Path();
    // With "/opt/x/" this gives "/opt/x/data/guanggao.gif", while the other paths keep both
    // separators.
    folder.chop(1);
    return folder + QStringLiteral("/data/guanggao.gif");
}

QString ProgramFiles::HelpFile() {
    return ProgramFolder::Path() + QStringLiteral("/help.chm");
}

QString ProgramFiles::CharacterMovie(const QString& fileName) {
    // The name comes without its extension: "abc" ends as "/data/abc.swf".
    return ProgramFolder::Path() + QStringLiteral("/data/") + fileName + QStringLiteral(".swf");
}

QString ProgramFiles::TemporaryMovie() {
    // No folder of the user's own: an empty path, which nothing can open.
    const QString folder = TempFolder::Path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/devuvav.dll");
}
