/*
 * Drives the switch to 1024 x 768 at start-up and the way back at exit against an in-memory
 * display that logs each requested change. A test resets that display to a starting mode, runs the
 * switch or the restore, then compares the logged requests with the mode kept in the settings row
 * of 表2. The row is the link between both halves: the switch writes the current mode there and the
 * restore reads it back, so the restore tests can steer it by editing the row with SQL.
 */
#include <QtTest>

#include "app/DisplayModeGuard.h"
#include "app/Unit1.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"
#include "platform/win32/MemoryDisplay.h"
#include "tests/support/WindowScene.h"

using Mode = MemoryDisplay::Mode;
// QFETCH and addColumn need the type known to Qt's meta-object system before Mode can be a column.
Q_DECLARE_METATYPE(Mode)

class DisplayModeGuardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowScene> scene;

    // Puts ADOQuery2 on the settings row, which has to be open before SwitchDisplayMode is called.
    // The tests that call RestoreDisplayMode alone do without this step.
    void OpenSettingsRow() {
        ApplyConnectionString(*DataModule6->ADOQuery2);
        Requery(*DataModule6->ADOQuery2, query::kSettingsRow);
    }
    QList<uint32_t> Recorded() const {
        const ProgramFolderFixture& folder = scene->Folder();
        return {folder.Setting("水平分辨率").toUInt(), folder.Setting("垂直分辨率").toUInt(),
                folder.Setting("刷新频率").toUInt()};
    }

  private slots:
    void init() {
        scene = std::make_unique<WindowScene>(ProgramFolderFixture::SampleCharacters(1));
    }
    void cleanup() { scene.reset(); }

    void switchesOnlyWhenBothDimensionsDiffer_data() {
        QTest::addColumn<Mode>("start");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<uint32_t>("newRate");
        QTest::newRow("1024 x 768") << Mode{1024, 768, 60} << false << 0u;
        // One matching dimension is enough to leave the display alone: here the width is already
        // 1024, in the next row the height is already 768.
        QTest::newRow("1024 x 600") << Mode{1024, 600, 60} << false << 0u;
        QTest::newRow("1280 x 768") << Mode{1280, 768, 75} << false << 0u;
        QTest::newRow("800 x 600 at 85") << Mode{800, 600, 85} << true << 75u;
        QTest::newRow("1280 x 1024 at 60") << Mode{1280, 1024, 60} << true << 60u;
        // 74 and 75 mark the boundary of the rate choice: a start below 75 asks for 60, one at 75
        // or above asks for 75, so 85 comes down to 75.
        QTest::newRow("rate 74") << Mode{800, 600, 74} << true << 60u;
        QTest::newRow("rate 75") << Mode{800, 600, 75} << true << 75u;
        QTest::newRow("rate 0") << Mode{800, 600, 0} << true << 60u;
        QTest::newRow("rate 1") << Mode{800, 600, 1} << true << 60u;
    }
    void switchesOnlyWhenBothDimensionsDiffer() {
        QFETCH(Mode, start);
        QFETCH(bool, switched);
        QFETCH(uint32_t, newRate);
        MemoryDisplay::Reset(start);
        OpenSettingsRow();
        SwitchDisplayMode();
        // Recorded before any switch, on every start.
        QCOMPARE(Recorded(), (QList<uint32_t>{start.width, start.height, start.frequency}));
        QCOMPARE(MemoryDisplay::Changes().size(), size_t(switched ? 1 : 0));
        if (switched) {
            const MemoryDisplay::Change& change = MemoryDisplay::Changes().front();
            QCOMPARE(change.mode.width, 1024u);
            QCOMPARE(change.mode.height, 768u);
            QCOMPARE(change.mode.frequency, newRate);
            // DM_PELSWIDTH, DM_PELSHEIGHT and DM_DISPLAYFREQUENCY together: 0x80000 + 0x100000 +
            // 0x400000.
            QCOMPARE(change.fields, 0x00580000u);
            QCOMPARE(change.flags, 1u);
        }
        // The exit puts the recorded mode back, whether or not a switch was made.
        RestoreDisplayMode();
        // The last entry is the restore in both cases: the second change after a switch, the only
        // one otherwise.
        const MemoryDisplay::Change& restore = MemoryDisplay::Changes().back();
        QCOMPARE(restore.mode.width, start.width);
        QCOMPARE(restore.mode.height, start.height);
        QCOMPARE(restore.mode.frequency, start.frequency);
        QVERIFY(DesktopListView == nullptr);  // no icon view on X11: nothing to arrange
    }

    void restoreRequestsWhatTheRowHolds() {
        MemoryDisplay::Reset({1024, 768, 60});
        // Zeros are passed on as they stand. The restore neither checks the row nor falls back to
        // the current mode.
        scene->Folder().Execute("UPDATE 表2 SET 水平分辨率=0, 垂直分辨率=0, 刷新频率=0");
        RestoreDisplayMode();
        QCOMPARE(MemoryDisplay::Changes().size(), size_t(1));
        QCOMPARE(MemoryDisplay::Changes().front().mode.width, 0u);
        QCOMPARE(MemoryDisplay::Changes().front().fields, 0x00580000u);
    }

    void anEmptyRecordedFieldStopsTheExit() {
        DesktopRecorder& desktop = scene->Desktop();
        MemoryDisplay::Reset({1024, 768, 60});
        Form1->Show();
        desktop.Clear();
        scene->Folder().Execute(
            "UPDATE 表2 SET 刷新频率=NULL");  // after the start has recorded the mode
        // Counted after the window is shown, so that only a change made by the exit click could
        // raise the number.
        const int changesBefore = int(MemoryDisplay::Changes().size());
        QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        QCOMPARE(desktop.Boxes().size(), size_t(1));
        QVERIFY(desktop.Texts().front().contains("刷新频率"));
        QCOMPARE(int(MemoryDisplay::Changes().size()), changesBefore);  // not restored
        QVERIFY(Form1->isVisible());                                    // the program stays open
    }

    void theListViewSearchStopsAtTheFirstMatch() {
        // The callback compares the class name ignoring case; on X11 no
        // window has one, so the enumeration goes on.
        QCOMPARE(FindDesktopListView(nullptr, 0), 1);
        QVERIFY(DesktopListView == nullptr);
    }
};

QTEST_MAIN(DisplayModeGuardTest)
#include "DisplayModeGuardTest.moc"
