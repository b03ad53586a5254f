#include <QDir>
#include <QFile>
#include <QtTest>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/Guard.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "player/UnscrambleFile.h"
#include "tests/player/LearningWindowFixture.h"

namespace {

const QString kCannotOpenSource = QStringLiteral("box:不能打开当前的这个文件");
const QString kCannotOpenDestination = QStringLiteral("box:不能打开或建立输出文件");
const QString kRepeatCountMessage = QStringLiteral("box:复读次数不能为0，请重新设置复读次数");

// Two characters in each of grades 1 and 4, laid down out of 编号 order,
// the second and fourth of them selected.
std::vector<CharacterRow> MixedGrades() {
    return {{4, 4, "丁", "m4", "字", 4, 600, 0},
            {1, 1, "甲", "m1", "字", 1, 600, 1},
            {3, 3, "丙", "m3", "字", 4, 600, 1},
            {2, 2, "乙", "m2", "字", 1, 600, 0}};
}

QStringList LearningSetNames() {
    TADOQuery& set = *DataModule6->ADOQuery1;
    QStringList names;
    if (!set.Active()) return names;
    const int current = set.RecNo();
    for (set.First(); !set.Eof(); set.Next()) names.append(LearningWindowFixture::CurrentName());
    if (current >= 0) set.MoveTo(current);
    return names;
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int OpenDescriptors() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count());
}

}  // namespace

class PlayStepTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<LearningWindowFixture> fixture_;
    void Make(const std::vector<CharacterRow>& rows) {
        fixture_ = std::make_unique<LearningWindowFixture>(rows);
    }
    QString TemporaryMovie() const {
        return fixture_->Folder().TemporaryFolder() + QStringLiteral("devuvav.dll");
    }
    // The learning window as made, its show steps run as the show mechanism
    // runs them (failures shown) but without the plays a focus change adds.
    TFormerge& ShowStepsOnly() {
        fixture_->MakeLearningWindow();
        Guard::Run([] { Formerge->FormShow(Formerge); });
        return *Formerge;
    }

  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
    }
    void cleanup() { fixture_.reset(); }

    void showingChoosesTheLearningSet_data() {
        QTest::addColumn<int>("rangeLevel");
        QTest::addColumn<int>("selectedCount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("current");
        const QString before = query::kEveryCharacterByNumber;
        QTest::newRow("grade 4, by 编号")
            << 4 << 0 << query::GradeInEffect(4) << QStringList{"丙", "丁"} << "丙";
        QTest::newRow("grade 1, by 编号")
            << 1 << 2 << query::GradeInEffect(1) << QStringList{"甲", "乙"} << "甲";
        QTest::newRow("grade 0: empty") << 0 << 2 << query::GradeInEffect(0) << QStringList{} << "";
        QTest::newRow("negative grade: empty")
            << -3 << 2 << query::GradeInEffect(-3) << QStringList{} << "";
        QTest::newRow("custom selection")
            << 7 << 5 << query::kSelected << QStringList{"甲", "丙"} << "甲";
        QTest::newRow("custom, nothing selected: kept")
            << 7 << 0 << before << QStringList{"甲", "乙", "丙", "丁"} << "丙";
        QTest::newRow("range 8: kept")
            << 8 << 2 << before << QStringList{"甲", "乙", "丙", "丁"} << "丙";
    }
    void showingChoosesTheLearningSet() {
        QFETCH(int, rangeLevel);
        QFETCH(int, selectedCount);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QString, current);
        Make(MixedGrades());
        // What an earlier window left: every character, standing on the third.
        TADOQuery& learning = *DataModule6->ADOQuery1;
        ApplyConnectionString(learning);
        Requery(learning, query::kEveryCharacterByNumber);
        learning.MoveTo(2);
        RangeLevel = rangeLevel;
        SelectedCount = selectedCount;
        fixture_->OpenWindow();
        QCOMPARE(learning.SQL().Text(), text);
        QCOMPARE(LearningSetNames().size(), names.size());
        for (const QString& name : names)
            QVERIFY2(LearningSetNames().contains(name), qPrintable(name));
        if (rangeLevel <= 6) QCOMPARE(LearningSetNames(), names);
        QCOMPARE(LearningWindowFixture::CurrentName(), current);
        QVERIFY(DataModule6->ADOQuery2->Active());
        QCOMPARE(DataModule6->ADOQuery3->SQL().Text(), query::kEveryCharacter);
    }

    void playingWritesTheUnscrambledCopyAndPlaysTheDataFolderMovie() {
        Make(LearningWindowFixture::Characters({"一", "二"}));
        TFormerge& window = ShowStepsOnly();
        const QString movie = ProgramFiles::CharacterMovie(QStringLiteral("m1"));
        QCOMPARE(window.ShockwaveFlash1->Movie(), movie);
        QVERIFY(window.ShockwaveFlash1->IsPlaying());
        const QString restored = fixture_->Folder().TemporaryFolder() + QStringLiteral("restored");
        UnscrambleFile(QFile::encodeName(TemporaryMovie()).constData(), installation::MovieKey,
                       QFile::encodeName(restored).constData());
        QCOMPARE(Read(restored), Read(movie));
        QVERIFY(Read(TemporaryMovie()) != Read(movie));
        QVERIFY(window.BitBtn3->isHidden());
        QVERIFY(window.BitBtn2->isEnabled());
        QVERIFY(window.BitBtn4->isEnabled());
        QVERIFY(fixture_->Desktop().Events().isEmpty());
    }

    void missingMovieLeavesAnEmptyCopyAndAnEmptyPlayer() {
        Make(LearningWindowFixture::Characters({"一", "二"}));
        QVERIFY(QFile::remove(ProgramFiles::CharacterMovie(QStringLiteral("m1"))));
        QFile::remove(TemporaryMovie());
        TFormerge& window = ShowStepsOnly();
        QCOMPARE(fixture_->Desktop().Events(), QStringList{kCannotOpenSource});
        QVERIFY(QFile::exists(TemporaryMovie()));
        QCOMPARE(Read(TemporaryMovie()), QByteArray());
        QCOMPARE(window.ShockwaveFlash1->Movie(),
                 ProgramFiles::CharacterMovie(QStringLiteral("m1")));
        QVERIFY(!window.ShockwaveFlash1->HasMovie());
        QVERIFY(window.BitBtn3->isHidden());
    }

    // A folder in the way of the temporary movie file cannot be opened for
    // writing, not even by a user who may write anywhere.
    void unwritableTemporaryFileStillPlaysTheMovie() {
        Make(LearningWindowFixture::Characters({"一", "二"}));
        QVERIFY(QDir().mkpath(TemporaryMovie()));
        TFormerge& window = ShowStepsOnly();
        QCOMPARE(fixture_->Desktop().Events(), QStringList{kCannotOpenDestination});
        const int descriptors = OpenDescriptors();
        window.ShockwaveFlash1Enter(window.ShockwaveFlash1);
        QCOMPARE(OpenDescriptors(), descriptors);
        QCOMPARE(window.ShockwaveFlash1->Movie(),
                 ProgramFiles::CharacterMovie(QStringLiteral("m1")));
        QVERIFY(window.ShockwaveFlash1->HasMovie());
    }

    // No current record: the name reads empty, no movie file is found, and
    // with auto-browse on the 秒数 read fails. The show steps report that in
    // the standard exception display; the auto-browse step takes it itself.
    void noCurrentRecord_data() {
        QTest::addColumn<int>("rangeLevel");
        QTest::addColumn<int>("autoBrowse");
        QTest::addColumn<bool>("byTimer");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("exceptionShown");
        const QStringList failed{kCannotOpenSource, QStringLiteral("exception")};
        const QStringList taken{kCannotOpenSource, QStringLiteral("beep"), kRepeatCountMessage};
        QTest::newRow("empty set, paused")
            << 5 << 0 << false << QStringList{kCannotOpenSource} << false;
        QTest::newRow("empty set, auto-browse") << 5 << 1 << false << failed << true;
        QTest::newRow("empty set, auto-browse step") << 5 << 1 << true << taken << false;
        QTest::newRow("never opened, paused")
            << 8 << 0 << false << QStringList{kCannotOpenSource} << false;
        QTest::newRow("never opened, auto-browse") << 8 << 1 << false << failed << true;
        QTest::newRow("never opened, auto-browse step") << 8 << 1 << true << taken << false;
    }
    void noCurrentRecord() {
        QFETCH(int, rangeLevel);
        QFETCH(int, autoBrowse);
        QFETCH(bool, byTimer);
        QFETCH(QStringList, events);
        QFETCH(bool, exceptionShown);
        Make(LearningWindowFixture::Characters({"一", "二"}));
        RangeLevel = rangeLevel;
        SelectedCount = 2;
        AutoBrowse = autoBrowse;
        RepeatCount = 2;
        TickCounter = 2;  // the next firing replays
        TFormerge& window = ShowStepsOnly();
        if (byTimer) {
            fixture_->Desktop().Clear();
            window.Timer1Timer(window.Timer1);
        }
        QStringList seen = fixture_->Desktop().Events();
        const bool stop = !fixture_->Desktop().Boxes().empty() &&
                          fixture_->Desktop().Boxes().back().icon == MessageBoxRequest::Icon::Stop;
        if (stop) seen.back() = QStringLiteral("exception");
        QCOMPARE(seen, events);
        QCOMPARE(stop, exceptionShown);
        QCOMPARE(window.ShockwaveFlash1->Movie(), ProgramFiles::CharacterMovie(QString()));
        QVERIFY(!window.ShockwaveFlash1->HasMovie());
        QVERIFY(!window.Timer1->Enabled());
    }

    void zeroSecondsStopsTheCountdownButKeepsTheTimerOn() {
        std::vector<CharacterRow> rows = LearningWindowFixture::Characters({"一", "二"});
        rows[0].seconds = 0;
        Make(rows);
        TFormerge& window = fixture_->OpenWindow();
        QVERIFY(window.Timer1->Enabled());
        QCOMPARE(window.Timer1->Interval(), 0);
        QVERIFY(!window.Timer1->Counting());
        QCOMPARE(SecondsPerCharacter, 0);
        QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
        QCOMPARE(window.Timer1->Interval(), 600000);
        QVERIFY(window.Timer1->Counting());
    }

    void everyResizePlaysFromTheBeginning() {
        Make(LearningWindowFixture::Characters({"一", "二"}));
        TFormerge& window = fixture_->OpenWindow();
        QCOMPARE(QApplication::focusWidget(), window.ShockwaveFlash1);
        window.BitBtn8Click(&window);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("NULL"));
        const int loads = LearningWindowFixture::PlayerLoads();
        window.showNormal();
        QTRY_COMPARE(LearningWindowFixture::PlayerLoads(), loads + 1);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m1"));
        QVERIFY(window.BitBtn3->isHidden());
        QCOMPARE(QApplication::focusWidget(), window.ShockwaveFlash1);
    }

    // What the hint asks for: a click on the stage from another control plays.
    void clickOnTheStagePlays() {
        Make(LearningWindowFixture::Characters({"一", "二"}));
        TFormerge& window = fixture_->OpenWindow();
        window.BitBtn6->setFocus(Qt::TabFocusReason);
        window.BitBtn8Click(&window);
        const int loads = LearningWindowFixture::PlayerLoads();
        QTest::mouseClick(window.ShockwaveFlash1, Qt::LeftButton, {}, QPoint(500, 400));
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads + 1);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m1"));
        QTest::mouseClick(window.ShockwaveFlash1, Qt::LeftButton, {}, QPoint(500, 400));
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads + 1);
    }
};

QTEST_MAIN(PlayStepTest)
#include "tst_PlayStep.moc"
