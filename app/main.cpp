#include <QApplication>
#include <cstdio>

#include "app/DisplayModeKeeper.h"
#include "app/DisplayPresence.h"
#include "app/ProgramEnding.h"
#include "app/StartUp.h"
#include "platform/ui/UserProgramFolder.h"

// The program reads no command line, and neither does Qt: its own options
// (-platform, -display, -style, ...) would change the program, so the
// application object is given the program's name alone.
int main(int, char** argv) {
    if (const std::string missing = DisplayPresence::Missing(); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    DisplayModeKeeper::Start();
    static char name[] = "shizi";
    static int argumentCount = 1;
    static char* arguments[] = {argv[0] ? argv[0] : name, nullptr};
    QApplication application(argumentCount, arguments);
    ProgramEnding::Install();
    // Without it the program still starts, and says what is missing as it
    // does for any program folder.
    if (const QString failed = UserProgramFolder::PrepareForRunningProgram(); !failed.isEmpty())
        std::fprintf(stderr, "shizi: %s\n", qPrintable(failed));
    return StartUp::Run(StartUp::CreationSteps());
}
