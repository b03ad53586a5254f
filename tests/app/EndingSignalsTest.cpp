#include <signal.h>

#include <QtTest>

#include "app/EndingSignals.h"

// Each ending signal reaches the program as an ordinary event, in which the
// restore and the quit may run; none of them ends the process at once.
class EndingSignalsTest : public QObject {
    Q_OBJECT
    QList<int> received_;

  private slots:
    void initTestCase() {
        EndingSignals::Install([this](int signal) { received_ << signal; });
    }

    void arriveAsEvents_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void arriveAsEvents() {
        QFETCH(int, signal);
        received_.clear();
        QCOMPARE(raise(signal), 0);
        // Handled on the event loop, not inside the signal handler.
        QVERIFY(received_.isEmpty());
        QTRY_COMPARE(received_, QList<int>{signal});
    }
};

QTEST_GUILESS_MAIN(EndingSignalsTest)
#include "EndingSignalsTest.moc"
