/*
 * Checks when a pending mode switch is undone by an ending other than the exit button. Begin notes
 * the switch, Request plays whatever happened to the display since, and Settle either puts the old
 * mode back or leaves the display alone. The note is shared static state, so each row must end
 * with nothing owed before the next one starts.
 */
#include <QtTest>

#include "app/PendingRestore.h"
#include "platform/win32/MemoryDisplay.h"
#include "platform/win32/Win32.h"

using Mode = MemoryDisplay::Mode;
Q_DECLARE_METATYPE(Mode)

namespace {

const ModeSwitch kSwitch{{1920, 1080, 60}, {1024, 768, 60}};

// Changes the mode the way a user or the exit button would, without telling PendingRestore. Only
// members named in dmFields count in a DEVMODE, so all three flags are needed.
void Request(const Mode& mode) {
    DEVMODEA record{};
    record.dmSize = sizeof record;
    record.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    record.dmPelsWidth = mode.width;
    record.dmPelsHeight = mode.height;
    record.dmDisplayFrequency = mode.frequency;
    ChangeDisplaySettingsA(&record, CDS_UPDATEREGISTRY);
}

}  // namespace

// What the endings other than the exit button put back, on the in-memory
// display: the user's mode, only while the display still shows ours.
class PendingRestoreTest : public QObject {
    Q_OBJECT
  private slots:
    void settlingPutsBackOnlyWhatIsStillOurs_data() {
        QTest::addColumn<bool>("switched");
        QTest::addColumn<Mode>("before");
        QTest::addColumn<Mode>("after");
        QTest::newRow("still 1024 x 768: back to 1920 x 1080")
            << true << Mode{1024, 768, 60} << Mode{1920, 1080, 60};
        // Only width and height decide whether the mode is still ours; a rate of 75 in place of 60
        // does not stop the restore.
        QTest::newRow("still 1024 x 768 at another rate: back all the same")
            << true << Mode{1024, 768, 75} << Mode{1920, 1080, 60};
        QTest::newRow("the user chose 1280 x 1024 since: left alone")
            << true << Mode{1280, 1024, 60} << Mode{1280, 1024, 60};
        QTest::newRow("the exit button already put it back: nothing more")
            << true << Mode{1920, 1080, 60} << Mode{1920, 1080, 60};
        QTest::newRow("no switch made: nothing owed")
            << false << Mode{1024, 768, 60} << Mode{1024, 768, 60};
    }
    void settlingPutsBackOnlyWhatIsStillOurs() {
        QFETCH(bool, switched);
        QFETCH(Mode, before);
        QFETCH(Mode, after);
        MemoryDisplay::Reset({1920, 1080, 60});
        // Without Begin the display may show 1024 x 768 by the user's own choice, and Settle must
        // leave it.
        if (switched) PendingRestore::Begin(kSwitch);
        Request(before);
        PendingRestore::Settle();
        QCOMPARE(MemoryDisplay::Current().width, after.width);
        QCOMPARE(MemoryDisplay::Current().height, after.height);
        QCOMPARE(MemoryDisplay::Current().frequency, after.frequency);
        QVERIFY(!PendingRestore::Owed());
        // Settled once: a later way out finds nothing owed and changes nothing.
        Request(before);
        // In the first row the display shows 1024 x 768 again at this point, which looks like our
        // mode, yet it stays because the debt was cleared by the first Settle.
        PendingRestore::Settle();
        QCOMPARE(MemoryDisplay::Current().width, before.width);
        QCOMPARE(MemoryDisplay::Current().height, before.height);
    }
};

QTEST_GUILESS_MAIN(PendingRestoreTest)
#include "PendingRestoreTest.moc"
