#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "app/ProgramObjects.h"
#include "tests/support/CharacterRow.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/WorkingSettingsGuard.h"

class TForm;
class TFormerge;

// The program as its start-up leaves it, for the windows' tests: a program
// folder of the test's own, the five objects in their global references
// (the start screen the main window, none of them shown), and a desktop that
// records message boxes, beeps and shell requests instead of showing them.
// When the scene goes, the objects are freed, their references cleared, and
// the working settings, the program-folder lookup and TMPDIR put back, also
// after a failed check.
class WindowScene {
  public:
    explicit WindowScene(const std::vector<CharacterRow>& characters,
                         const SettingsRow& settings = {});

    ProgramFolderFixture& Folder() { return folder_; }
    DesktopRecorder& Desktop() { return desktop_; }

    // A fresh learning window in Formerge, as the start button makes it:
    // owned by the start screen, made after the data module, not yet shown.
    // Any learning window made before by the scene is freed first.
    TFormerge& MakeLearningWindow();
    // Frees the learning window made last and leaves Formerge naming none.
    void FreeLearningWindow();

    // Base name of the movie the learning window's player was last given
    // ("NULL" when stopped).
    static QString PlayerMovieName();
    // Movies the learning window's player has loaded so far.
    static int PlayerLoads();

    // Runs `step` on the first turn of the next modal run's message loop.
    static void DuringNextModalRun(std::function<void()> step);
    // Ends the window's modal run, close handler and all, should it still be
    // going a second from now, and says so in `stuck`: a window that fails
    // to close fails its test instead of hanging it.
    static void EndIfStillOpen(TForm* window, bool& stuck);

  private:
    WorkingSettingsGuard workingSettings_;
    ProgramFolderFixture folder_;
    DesktopRecorder desktop_;
    ProgramObjects objects_;
    QPointer<TFormerge> learningWindow_;
};
