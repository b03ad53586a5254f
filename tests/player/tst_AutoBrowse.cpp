/*
 * Tests how the learning window moves through characters by itself, mostly by calling its timer
 * handler directly and in one case by letting the timer run. The steps work on global settings
 * such as RepeatCount, TickCounter and AutoBrowse, which init() resets before each test or data
 * row. Windows opened in the same fixture share those globals, and several tests depend on what
 * the first window leaves behind. The usual 600 seconds per character keep the real timer from
 * firing in between.
 */
#include <QtTest>

#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "tests/player/LearningWindowFixture.h"

namespace {

const QString kRepeatCountMessage = QStringLiteral("box:复读次数不能为0，请重新设置复读次数");

// Fires the auto-browse step `firings` times; appends the character on show
// after each firing, and checks that every firing stopped and played anew.
void Fire(TFormerge& window, int firings, QString& shown) {
    for (int i = 0; i < firings; ++i) {
        const int loads = LearningWindowFixture::PlayerLoads();
        window.Timer1Timer(window.Timer1);
        // Exactly one load per firing: a replay of the same character has to load its movie again
        // too.
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads + 1);
        const QString current = LearningWindowFixture::CurrentName();
        // Turns the character into its row number: 三 is at index 2, so its movie is "m3". This
        // works only for rows named in this order.
        const int number = QStringLiteral("一二三四").indexOf(current) + 1;
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m%1").arg(number));
        shown += current;
    }
}

}  // namespace

class AutoBrowseTest : public QObject {
    Q_OBJECT
  private:
    // Holds the scene of the running test. cleanup() frees it, because assigning a new one in
    // Open() would build the new scene before the old one is destroyed.
    std::unique_ptr<LearningWindowFixture> fixture_;
    TFormerge& Open(const std::vector<CharacterRow>& rows) {
        fixture_ = std::make_unique<LearningWindowFixture>(rows);
        return fixture_->OpenWindow();
    }

  private slots:
    void init() {
        ResetWorkingSettings();
        // Matches the grade that Characters() gives its rows.
        RangeLevel = 1;
    }
    void cleanup() { fixture_.reset(); }

    // TickCounter starts at 1 with the program and is never reset, so where
    // the character moves on depends on the firings before, in this window
    // and in earlier ones. Each new window starts on the first character.
    void firingsFromProgramStart_data() {
        QTest::addColumn<int>("repeatCount");
        QTest::addColumn<int>("firstWindow");
        QTest::addColumn<int>("secondWindow");
        QTest::addColumn<QString>("shown");
        QTest::newRow("repeat 1: every firing moves on, wrapping")
            << 1 << 5 << 2 << "二三四一二|二三";
        QTest::newRow("repeat 2: the first firing moves on") << 2 << 4 << 3 << "二二三三|二二三";
        // The rows fit a counter that is raised first and moves the character on when it divides
        // by the repeat count. Here the counter runs 2 to 6, moving at 3 and 6: 一二二二三. The second
        // window goes on with 7, 8 and 9 and moves at 9: 一一二.
        QTest::newRow("repeat 3: replay, move, then every third")
            << 3 << 5 << 3 << "一二二二三|一一二";
        QTest::newRow("repeat 3, second window mid-count") << 3 << 3 << 4 << "一二二|一二二二";
    }
    void firingsFromProgramStart() {
        QFETCH(int, repeatCount);
        QFETCH(int, firstWindow);
        QFETCH(int, secondWindow);
        QFETCH(QString, shown);
        RepeatCount = repeatCount;
        QString seen;
        Fire(Open(LearningWindowFixture::Characters({"一", "二", "三", "四"})), firstWindow, seen);
        seen += u'|';
        // Opened in the same fixture, so the counter carries on while the characters start again
        // from the first.
        Fire(fixture_->OpenWindow(), secondWindow, seen);
        // A failed comparison inside Fire() returns only from Fire(), so the test has to stop
        // itself here.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(seen, shown);
        QCOMPARE(TickCounter, 1 + firstWindow + secondWindow);
        QVERIFY(fixture_->Desktop().Events().isEmpty());
    }

    // Each firing beeps and shows the message, and plays nothing. The counter still goes from 1 to
    // 3 and the timer keeps running, so the complaint comes back with the next firing.
    void repeatCountZeroComplainsAtEveryFiring() {
        TFormerge& window = Open(LearningWindowFixture::Characters({"一", "二"}));
        RepeatCount = 0;
        const int loads = LearningWindowFixture::PlayerLoads();
        window.Timer1Timer(window.Timer1);
        window.Timer1Timer(window.Timer1);
        QCOMPARE(fixture_->Desktop().Events(),
                 QStringList({"beep", kRepeatCountMessage, "beep", kRepeatCountMessage}));
        QCOMPARE(TickCounter, 3);
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m1"));
        QCOMPARE(LearningWindowFixture::CurrentName(), QStringLiteral("一"));
        QVERIFY(window.Timer1->Enabled());
        QVERIFY(window.Timer1->Counting());
    }

    void theRealTimerDrivesTheStep() {
        // With 1 the first firing already moves on, so one period of a second is enough; the 10
        // seconds below only allow for a slow machine.
        RepeatCount = 1;
        TFormerge& window = Open(LearningWindowFixture::Characters({"一", "二"}, 1));
        QCOMPARE(window.Timer1->Interval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(LearningWindowFixture::CurrentName(), QStringLiteral("二"),
                                  10000);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m2"));
    }

    // Stepping by hand plays with the next character's 秒数: an equal one
    // keeps the running countdown, another one starts a new countdown.
    void steppingByHandKeepsAnEqualPeriod_data() {
        QTest::addColumn<int>("nextSeconds");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("equal 秒数") << 600 << false;
        QTest::newRow("other 秒数") << 300 << true;
    }
    void steppingByHandKeepsAnEqualPeriod() {
        QFETCH(int, nextSeconds);
        QFETCH(bool, restarted);
        std::vector<CharacterRow> rows = LearningWindowFixture::Characters({"一", "二"});
        rows[1].seconds = nextSeconds;
        TFormerge& window = Open(rows);
        QVERIFY(window.Timer1->Counting());
        // The id changes when a countdown starts afresh, which the interval alone could not show
        // for an equal period.
        const int countdown = window.Timer1->CountdownId();
        QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
        QCOMPARE(LearningWindowFixture::CurrentName(), QStringLiteral("二"));
        QCOMPARE(window.Timer1->Interval(), nextSeconds * 1000);
        QVERIFY(window.Timer1->Counting());
        QCOMPARE(window.Timer1->CountdownId() != countdown, restarted);
        QCOMPARE(SecondsPerCharacter, nextSeconds);
    }

    // Pausing stops only the timer: the movie plays on and is not loaded again. Resuming plays the
    // current character from the start and starts the countdown.
    void pauseKeepsTheMovieAndResumeRestartsIt() {
        TFormerge& window = Open(LearningWindowFixture::Characters({"一", "二"}));
        const int loads = LearningWindowFixture::PlayerLoads();
        QTest::mouseClick(window.BitBtn13, Qt::LeftButton);
        QCOMPARE(window.BitBtn13->text(), QStringLiteral("自动浏览"));
        QCOMPARE(AutoBrowse, 0);
        QVERIFY(!window.Timer1->Enabled());
        QVERIFY(window.ShockwaveFlash1->IsPlaying());
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m1"));
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads);
        // Paused, a step by hand plays but leaves the timer off.
        QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
        QVERIFY(!window.Timer1->Enabled());
        QTest::mouseClick(window.BitBtn13, Qt::LeftButton);
        QCOMPARE(window.BitBtn13->text(), QStringLiteral("暂停自动"));
        QCOMPARE(AutoBrowse, 1);
        // One load from the step by hand and one from resuming; the pause added none.
        QCOMPARE(LearningWindowFixture::PlayerLoads(), loads + 2);
        QCOMPARE(LearningWindowFixture::PlayerMovieName(), QStringLiteral("m2"));
        QVERIFY(window.Timer1->Counting());
    }

    // The toggle goes by its caption: a new window after a pause shows
    // "暂停自动" while auto-browse is still off.
    void newWindowAfterAPauseNeedsTwoClicks() {
        TFormerge& first = Open(LearningWindowFixture::Characters({"一", "二"}));
        QTest::mouseClick(first.BitBtn13, Qt::LeftButton);
        TFormerge& second = fixture_->OpenWindow();
        QCOMPARE(second.BitBtn13->text(), QStringLiteral("暂停自动"));
        QVERIFY(!second.Timer1->Enabled());
        // The caption offers a pause, so this click pauses what is already off and only corrects
        // the caption. The second click turns auto-browse on.
        QTest::mouseClick(second.BitBtn13, Qt::LeftButton);
        QCOMPARE(second.BitBtn13->text(), QStringLiteral("自动浏览"));
        QCOMPARE(AutoBrowse, 0);
        QVERIFY(!second.Timer1->Enabled());
        QTest::mouseClick(second.BitBtn13, Qt::LeftButton);
        QCOMPARE(AutoBrowse, 1);
        QVERIFY(second.Timer1->Counting());
    }

    // The click handler has to work off queued events before it changes AutoBrowse. The queued
    // call then sees 1; it would see 0 if the toggle came first, and the variable would still be
    // -1 if the call had not run by the time the click returns.
    void pendingWorkRunsBeforeTheToggle() {
        TFormerge& window = Open(LearningWindowFixture::Characters({"一", "二"}));
        int autoBrowseSeenByPendingWork = -1;
        QMetaObject::invokeMethod(
            &window, [&] { autoBrowseSeenByPendingWork = AutoBrowse; }, Qt::QueuedConnection);
        QTest::mouseClick(window.BitBtn13, Qt::LeftButton);
        QCOMPARE(autoBrowseSeenByPendingWork, 1);
        QCOMPARE(AutoBrowse, 0);
    }
};

QTEST_MAIN(AutoBrowseTest)
#include "tst_AutoBrowse.moc"
