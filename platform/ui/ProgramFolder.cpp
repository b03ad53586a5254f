#include "platform/ui/ProgramFolder.h"

#include <QCoreApplication>

#include "platform/ui/UserProgramFolder.h"

namespace {
QString& Override() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder::Path() {
    // The program file's full path cut after its last separator.
    const QString file = Override().isEmpty() ? QCoreApplication::applicationFilePath()
                                              : Override() + QStringLiteral("/program");
    const QString folder = file.left(file.lastIndexOf(u'/') + 1);
    // Installed, the program's own folder is shared and read-only; each user
    // has theirs instead.
    if (Override().isEmpty() && !UserProgramFolder::InstalledSample(folder).isEmpty())
        return UserProgramFolder::Path();
    return folder;
}

void ProgramFolder::OverrideForTests(const QString& folder) {
    Override() = folder;
}

QString ProgramFolder::OverrideForTests() {
    return Override();
}
