#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "tests/support/CharacterRow.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/ProgramFolderFixture.h"

class TFormerge;

// Everything a learning window needs around it: a program folder of its own,
// the data module, a start screen in Form1, and a desktop that records message
// boxes and beeps. Windows are opened the way the start button opens them.
class LearningWindowFixture {
  public:
    explicit LearningWindowFixture(const std::vector<CharacterRow>& characters,
                                   const SettingsRow& settings = {});
    ~LearningWindowFixture();

    // Characters of grade 1 named as given, 编号 and 序号 from 1, movie files
    // "m1", "m2", ..., all with the same 秒数.
    static std::vector<CharacterRow> Characters(const QStringList& names, int seconds = 600);

    // A fresh learning window in Formerge, owned by the start screen, shown
    // (not modally) until it is active; the show steps run on the way.
    TFormerge& OpenWindow();
    // Frees the window and leaves Formerge naming none.
    void CloseWindow();

    // 名称 of the learning set's current record.
    static QString CurrentName();
    // Base name of the movie the player was last given ("NULL" when stopped).
    static QString PlayerMovieName();
    static int PlayerLoads();

    ProgramFolderFixture& Folder() { return folder_; }
    DesktopRecorder& Desktop() { return desktop_; }

  private:
    ProgramFolderFixture folder_;
    DesktopRecorder desktop_;
};
