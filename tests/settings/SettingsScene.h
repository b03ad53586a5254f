#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "tests/support/CharacterRow.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/ProgramFolderFixture.h"

class QAbstractItemView;
class TADOQuery;
class TForm;

// What a settings window finds when the learning window opens it: the data
// module over a program folder of the test's own, the learning window with
// the three record sets connected and opened as its showing leaves them,
// the working settings loaded as the start screen loads them, and a desktop
// that records message boxes and beeps instead of showing them.
// The settings and custom selection windows the test opens are freed with it.
class SettingsScene {
  public:
    SettingsScene(const std::vector<CharacterRow>& characters, const SettingsRow& settings);
    ~SettingsScene();

    ProgramFolderFixture& Folder() { return folder_; }
    DesktopRecorder& Desktop() { return desktop_; }

    // Movies the learning window's player has loaded so far.
    static int Plays();
    // The file name of the movie the learning window shows, or "NULL" when stopped.
    static QString Showing();
    // 名称 of every record of the set, in the set's order; the cursor stays.
    static QStringList Names(TADOQuery& set);
    // 名称 of every row a grid shows, top to bottom.
    static QStringList Names(const QAbstractItemView& grid);
    // Double-clicks the grid's row whose 名称 is `name` (the first such row),
    // or, with an empty name, the empty space below the rows.
    static void DoubleClickRow(QAbstractItemView& grid, const QString& name);

    // Runs `step` on the first turn of the next modal run's message loop.
    static void DuringNextModalRun(std::function<void()> step);
    // Ends the window's modal run, close handler and all, should it still be
    // going a second from now, and says so in `stuck`: a window that fails
    // to close fails its test instead of hanging it.
    static void EndIfStillOpen(TForm* window, bool& stuck);

  private:
    ProgramFolderFixture folder_;
    DesktopRecorder desktop_;
};
