/*
 * Works the settings window and the custom selection window from the keyboard and checks the range
 * chosen, the buttons pressed and where the focus ends. A modal run blocks the test function, so
 * each test first queues a lambda with DuringNextModalRun and then opens the window; the lambda
 * sends the keys, notes what it sees in locals and closes the window. The checks come after the
 * run, because a failing QVERIFY inside the lambda would leave only the lambda. OpenScene builds a
 * scene for each data row and cleanup drops it.
 */
#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TRadioGroup.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"
#include "tests/settings/SettingsScene.h"

namespace {

// Four characters in each grade, 编号 1 to 24; five of them marked when asked.
std::vector<CharacterRow> Characters(bool marked) {
    std::vector<CharacterRow> rows = ProgramFolderFixture::SampleCharacters(4);
    // 编号 counts from 1 and the vector from 0, so 编号 3 is rows[2]. The five marks match the count
    // of 5 that the tests store with them.
    if (marked)
        for (int number : {3, 8, 14, 19, 22}) rows[number - 1].selected = 1;
    return rows;
}

SettingsRow Settings(int range, int selectedCount) {
    SettingsRow row;
    row.rangeLevel = range;
    row.selectedCount = selectedCount;
    return row;
}

// The button of a settings window that the row names.
QPushButton* SettingsButton(const QString& name) {
    if (name == QLatin1String("退出")) return Form4->BitBtn1;
    if (name == QLatin1String("修改")) return Form4->BitBtn2;
    return Form4->Button1;
}

QPushButton* SelectionButton(const QString& name) {
    if (name == QLatin1String("退出")) return Form5->BitBtn1;
    if (name == QLatin1String("添加")) return Form5->BitBtn3;
    return Form5->BitBtn4;
}

// Gives a button the focus in its active window, as Tab would.
bool FocusForKeys(QPushButton* button) {
    // An inactive window only remembers a setFocus; QApplication::focusWidget() changes once the
    // window is active, so the wait comes first.
    if (!QTest::qWaitForWindowActive(button->window())) return false;
    button->setFocus(Qt::TabFocusReason);
    return QApplication::focusWidget() == button;
}

}  // namespace

class SettingsKeyboardTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<SettingsScene> scene_;

    void OpenScene(int range, int selectedCount) {
        scene_ = std::make_unique<SettingsScene>(Characters(selectedCount > 0),
                                                 Settings(range, selectedCount));
        SelectedCount = selectedCount;
    }
    // 名称 of the characters of a range as the file orders them by 编号.
    QStringList RangeNames(int range) {
        // Range 7 is the custom selection and goes by the mark; 1 to 6 are grades, so 3 gives
        // "年级=3". The names come from the file, independent of the record set under test.
        const QString condition = range == 7 ? "选中=1" : QString("年级=%1").arg(range);
        QStringList names;
        for (const QVariantList& row :
             scene_->Folder().Query("select 名称 from 表1 where " + condition + " order by 编号"))
            names << row[0].toString();
        return names;
    }

  private slots:
    // Assigning a new scene to scene_ would build it before the old one is destroyed; the reset
    // after each row keeps the two from overlapping.
    void cleanup() { scene_.reset(); }

    void arrowKeysChooseTheRange_data() {
        QTest::addColumn<int>("selectedCount");
        QTest::addColumn<int>("storedRange");
        QTest::addColumn<int>("focusedAtOpening");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("rangeAfter");
        QTest::addColumn<int>("replays");
        // focusedAtOpening is an item index from 0, while ranges count from 1. Without a selection
        // the window opens on grade one despite the stored 3, and two steps down reach 2 and then
        // 3, hence two replays.
        QTest::newRow("no selection: down twice from grade one")
            << 0 << 3 << 0 << QList<int>{Qt::Key_Down, Qt::Key_Down} << 3 << 2;
        QTest::newRow("stored grade four: up to grade three")
            << 5 << 4 << 3 << QList<int>{Qt::Key_Up} << 3 << 1;
        // Up from index 0 wraps to the last item, index 6, which is range 7. The count of 5
        // matters: without a selection that item would open the selection window.
        QTest::newRow("up from grade one goes round to the selection")
            << 5 << 1 << 0 << QList<int>{Qt::Key_Up} << 7 << 1;
        QTest::newRow("right and left come back")
            << 5 << 2 << 1 << QList<int>{Qt::Key_Right, Qt::Key_Left} << 2 << 2;
    }
    void arrowKeysChooseTheRange() {
        QFETCH(int, selectedCount);
        QFETCH(int, storedRange);
        QFETCH(int, focusedAtOpening);
        QFETCH(QList<int>, keys);
        QFETCH(int, rangeAfter);
        QFETCH(int, replays);
        OpenScene(storedRange, selectedCount);
        bool focusOnCheckedItem = false;
        int playsBefore = 0;
        bool stillOpen = false;
        SettingsScene::DuringNextModalRun([&] {
            // Armed before anything can return early, as the return below leaves Form4 open.
            SettingsScene::EndIfStillOpen(Form4, stillOpen);
            if (!QTest::qWaitForWindowActive(Form4)) return;
            focusOnCheckedItem =
                QApplication::focusWidget() == Form4->RadioGroup1->Button(focusedAtOpening);
            // Taken once the window is open, so the play that opening causes is not counted.
            playsBefore = SettingsScene::PlayerLoads();
            // The focus moves to the item each arrow reaches, so the receiver is looked up again
            // for every key.
            for (int key : keys) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            Form4->close();
        });

        OpenModalWindow(Form4, Formerge);

        QVERIFY(!stillOpen);
        QVERIFY(focusOnCheckedItem);
        QCOMPARE(scene_->Folder().Setting(QStringLiteral("年级档")).toInt(), rangeAfter);
        QCOMPARE(RangeLevel, rangeAfter);
        QCOMPARE(SettingsScene::Names(*DataModule6->ADOQuery1), RangeNames(rangeAfter));
        // Each item reached runs the range handler, which stops and replays.
        QCOMPARE(SettingsScene::PlayerLoads() - playsBefore, replays);
    }

    void enterPressesTheFocusedSettingsButton_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("确定") << "确定";
        QTest::newRow("修改") << "修改";
        QTest::newRow("退出") << "退出";
    }
    void enterPressesTheFocusedSettingsButton() {
        QFETCH(QString, button);
        OpenScene(7, 5);  // the selection is chosen, so "修改" is enabled
        // -1 tells a lambda that never ran from a button that got no click.
        int presses = -1;
        bool pressed = false, stillOpen = false;
        SettingsScene::DuringNextModalRun([&] {
            SettingsScene::EndIfStillOpen(Form4, stillOpen);
            QSignalSpy clicks(SettingsButton(button), &QPushButton::clicked);
            pressed = FocusForKeys(SettingsButton(button));
            // "修改" opens the selection window, which is left at once.
            SettingsScene::DuringNextModalRun([] {
                if (Form5) Form5->Close();
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            presses = clicks.count();
            // The exit button may have closed the window already; after the others it is still
            // open and would keep the modal run going.
            if (Form4) Form4->close();
        });

        OpenModalWindow(Form4, Formerge);

        QVERIFY(pressed);
        QCOMPARE(presses, 1);
        QVERIFY(!stillOpen);
    }

    void enterPressesTheFocusedSelectionButton_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("添加") << "添加";
        QTest::newRow("去掉全部选定") << "去掉全部选定";
        QTest::newRow("退出") << "退出";
    }
    void enterPressesTheFocusedSelectionButton() {
        QFETCH(QString, button);
        OpenScene(7, 5);
        int presses = -1;
        bool pressed = false, stillOpen = false;
        SettingsScene::DuringNextModalRun([&] {
            SettingsScene::EndIfStillOpen(Form5, stillOpen);
            QSignalSpy clicks(SelectionButton(button), &QPushButton::clicked);
            pressed = FocusForKeys(SelectionButton(button));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            presses = clicks.count();
            if (Form5) Form5->close();
        });

        OpenModalWindow(Form5, Formerge);

        QVERIFY(pressed);
        QCOMPARE(presses, 1);
        QVERIFY(!stillOpen);
    }

    void theLearningWindowGetsItsFocusBackAfterTheSettings() {
        OpenScene(1, 0);
        Formerge->Show();
        QVERIFY(QTest::qWaitForWindowActive(Formerge));
        // "高级设置" pressed from the keyboard, as the user reaches it with Tab.
        QVERIFY(FocusForKeys(Formerge->BitBtn11));
        QWindow* settingsOwner = nullptr;
        bool stillOpen = false;
        SettingsScene::DuringNextModalRun([&] {
            SettingsScene::EndIfStillOpen(Form4, stillOpen);
            // Read during the run, since Form4 is null once the window has closed.
            settingsOwner = Form4->windowHandle()->transientParent();
            Form4->close();
        });
        // The button's handler runs the settings window modally, so this call returns only after
        // the lambda has closed it.
        QTest::keyClick(Formerge->BitBtn11, Qt::Key_Return);

        QVERIFY(!stillOpen);
        QCOMPARE(Form4, nullptr);
        QCOMPARE(settingsOwner, Formerge->windowHandle());
        // Activation comes back through the window system's events, so the focus is polled rather
        // than read once.
        QTRY_COMPARE(QApplication::focusWidget(), Formerge->BitBtn11);
    }
};

QTEST_MAIN(SettingsKeyboardTest)
#include "SettingsKeyboardTest.moc"
