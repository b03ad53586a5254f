#pragma once

#include <QStringList>
#include <vector>

#include "tests/support/WindowScene.h"

class TFormerge;

// The program's scene with learning windows shown the way the start button
// shows them, but without a modal run, so a test can act on them in between.
class LearningWindowFixture : public WindowScene {
  public:
    explicit LearningWindowFixture(const std::vector<CharacterRow>& characters,
                                   const SettingsRow& settings = {});

    // Characters of grade 1 named as given, 编号 and 序号 from 1, movie files
    // "m1", "m2", ..., all with the same 秒数.
    static std::vector<CharacterRow> Characters(const QStringList& names, int seconds = 600);

    // A fresh learning window in Formerge, owned by the start screen, shown
    // (not modally) until it is active; the show steps run on the way.
    TFormerge& OpenWindow();

    // 名称 of the learning set's current record.
    static QString CurrentName();
};
