#include "tests/player/LearningWindowFixture.h"

#include <QFileInfo>
#include <QtTest>

#include "app/Unit1.h"
#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"
#include "platform/flash/TShockwaveFlash.h"
#include "player/Uniterge.h"

LearningWindowFixture::LearningWindowFixture(const std::vector<CharacterRow>& characters,
                                             const SettingsRow& settings)
    : folder_(characters, settings) {
    DataModule6 = new TDataModule6;
    Form1 = new TForm1;
}

LearningWindowFixture::~LearningWindowFixture() {
    CloseWindow();
    delete Form1;
    Form1 = nullptr;
    delete DataModule6;
    DataModule6 = nullptr;
}

std::vector<CharacterRow> LearningWindowFixture::Characters(const QStringList& names, int seconds) {
    std::vector<CharacterRow> rows;
    for (int i = 0; i < names.size(); ++i)
        rows.push_back({i + 1, i + 1, names[i], QStringLiteral("m%1").arg(i + 1),
                        QStringLiteral("字"), 1, seconds, 0});
    return rows;
}

TFormerge& LearningWindowFixture::OpenWindow() {
    CloseWindow();
    Formerge = new TFormerge(Form1);
    Formerge->Show();
    if (!QTest::qWaitForWindowActive(Formerge))
        qWarning("the learning window did not become active");
    return *Formerge;
}

void LearningWindowFixture::CloseWindow() {
    delete Formerge;
    Formerge = nullptr;
}

QString LearningWindowFixture::CurrentName() {
    return DataModule6->ADOQuery1->FieldByName(QStringLiteral("名称"))->AsString();
}

QString LearningWindowFixture::PlayerMovieName() {
    const QString movie = Formerge->ShockwaveFlash1->Movie();
    return movie == QLatin1String("NULL") ? movie : QFileInfo(movie).completeBaseName();
}

int LearningWindowFixture::PlayerLoads() {
    return Formerge->ShockwaveFlash1->LoadCount();
}
