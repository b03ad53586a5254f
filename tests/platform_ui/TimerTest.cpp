/*
 * Checks when a timer's countdown starts, restarts or stays as it is, and when its handler runs.
 * The restart rules are read from the countdown's id without waiting for it to elapse, while the
 * other tests let the event loop run and count firings.
 */
#include <QtTest>

#include "platform/ui/TTimer.h"

class TimerTest : public QObject {
    Q_OBJECT
  private slots:
    void countdownRestartRules_data() {
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<int>("intervalBefore");
        QTest::addColumn<int>("newInterval");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("different interval restarts") << true << 5000 << 6000 << true;
        QTest::newRow("same interval leaves it") << true << 5000 << 5000 << false;
        // A new interval of -1 is a marker: the test then leaves the interval alone and calls
        // SetEnabled(true).
        QTest::newRow("enabling an enabled timer leaves it") << true << 5000 << -1 << false;
        QTest::newRow("enabling a disabled timer starts it") << false << 5000 << -1 << true;
    }
    void countdownRestartRules() {
        QFETCH(bool, enabledBefore);
        QFETCH(int, intervalBefore);
        QFETCH(int, newInterval);
        QFETCH(bool, restarted);
        TTimer timer;
        timer.SetInterval(intervalBefore);
        timer.SetEnabled(enabledBefore);
        // Taken after the set-up, so a different id afterwards means that the one call under test
        // began a new countdown.
        const int before = timer.CountdownId();
        if (newInterval >= 0)
            timer.SetInterval(newInterval);
        else
            timer.SetEnabled(true);
        QVERIFY(timer.Counting());
        QCOMPARE(timer.CountdownId() != before, restarted);
    }

    void intervalZeroNeverFires() {
        TTimer timer;
        int firings = 0;
        timer.OnTimer = [&] { ++firings; };
        timer.SetInterval(0);
        timer.SetEnabled(true);
        // Enabled and counting are separate states: with interval 0 the timer is enabled but has
        // no countdown.
        QVERIFY(!timer.Counting());
        QTest::qWait(50);
        QCOMPARE(firings, 0);
    }

    void firesItsHandlerWhileEnabled() {
        TTimer timer;
        int firings = 0;
        timer.OnTimer = [&] {
            // Stops the timer from within its own handler. This holds the count at 2; otherwise it
            // could run past 2 between two looks of QTRY_COMPARE.
            if (++firings == 2) timer.SetEnabled(false);
        };
        // Setting an interval is enough to start it, so a new timer must be enabled from the
        // outset.
        timer.SetInterval(1);
        QTRY_COMPARE(firings, 2);
        QVERIFY(!timer.Counting());
    }
};

QTEST_MAIN(TimerTest)
#include "TimerTest.moc"
