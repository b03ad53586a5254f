/*
 * Prepares the character rows for a scene, shows learning windows in it and reads the current
 * record back. The window and the data module are reached through globals, so CurrentName() needs
 * a scene to be alive.
 */
#include "tests/player/LearningWindowFixture.h"

#include <QtTest>

#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"
#include "player/Uniterge.h"

LearningWindowFixture::LearningWindowFixture(const std::vector<CharacterRow>& characters,
                                             const SettingsRow& settings)
    : WindowScene(characters, settings) {}

std::vector<CharacterRow> LearningWindowFixture::Characters(const QStringList& names, int seconds) {
    std::vector<CharacterRow> rows;
    for (int i = 0; i < names.size(); ++i)
        rows.push_back({i + 1, i + 1, names[i], QStringLiteral("m%1").arg(i + 1),
                        QStringLiteral("字"), 1, seconds, 0});
    return rows;
}

TFormerge& LearningWindowFixture::OpenWindow() {
    MakeLearningWindow().Show();
    // A timeout only warns; the caller still gets the window, perhaps without focus.
    if (!QTest::qWaitForWindowActive(Formerge))
        qWarning("the learning window did not become active");
    return *Formerge;
}

QString LearningWindowFixture::CurrentName() {
    return DataModule6->ADOQuery1->FieldByName(QStringLiteral("名称"))->AsString();
}
