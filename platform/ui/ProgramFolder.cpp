#include "platform/ui/ProgramFolder.h"

#include <QCoreApplication>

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
    return file.left(file.lastIndexOf(u'/') + 1);
}

void ProgramFolder::OverrideForTests(const QString& folder) {
    Override() = folder;
}

QString ProgramFolder::OverrideForTests() {
    return Override();
}
