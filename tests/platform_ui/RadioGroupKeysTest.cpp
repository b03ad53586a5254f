/*
 * Drives a radio group with real key events and checks three things together: where the focus
 * lands, which item is checked and which clicks are reported. Each test builds a fresh window with
 * the group between two buttons, makes its selection, and waits for the window to become active
 * before it reads the application's focus widget. An item index of -1 stands for nothing checked.
 */
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "platform/ui/TRadioGroup.h"

namespace {

// Seven items make 0 the first index and 6 the last, the two ends where the arrow keys wrap round.
const QStringList kItems = {"a", "b", "c", "d", "e", "f", "g"};

// A window with a button before and after a group of seven items, keyboard
// order: before, the group, after.
struct GroupWindow {
    GroupWindow() {
        window.resize(400, 300);
        before->setGeometry(250, 10, 80, 25);
        group->setGeometry(10, 10, 200, 280);
        after->setGeometry(250, 50, 80, 25);
        // Only the two joints are set, before to item 0 and item 6 to after. The order among the
        // items is left as the group made it.
        QWidget::setTabOrder(before, group->Button(0));
        QWidget::setTabOrder(group->Button(kItems.size() - 1), after);
        // Logs the index as read inside the handler, so the group must have updated ItemIndex
        // before it calls OnClick.
        group->OnClick = [this] { clicks << group->ItemIndex(); };
    }
    // The focus widget can be relied on only in an active window, so tests stop here if activation
    // fails.
    bool ShowActive() {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    // Declared first because the three controls below take its address as their parent. It also
    // deletes them, so they need no delete of their own.
    QWidget window;
    QPushButton* before = new QPushButton("before", &window);
    TRadioGroup* group = new TRadioGroup("range", kItems, &window);
    QPushButton* after = new QPushButton("after", &window);
    QList<int> clicks;
};

}  // namespace

class RadioGroupKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void arrowKeysMoveRoundTheItemsAndSelectThem_data() {
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("reached");
        QTest::addColumn<QList<int>>("clicks");
        // Keys and modifiers travel through the table as plain ints and are cast back to their Qt
        // types when the key is sent.
        const int none = Qt::NoModifier;
        QTest::newRow("down from the checked item")
            << 2 << 2 << int(Qt::Key_Down) << none << 3 << QList<int>{3};
        QTest::newRow("right is down")
            << 2 << 2 << int(Qt::Key_Right) << none << 3 << QList<int>{3};
        QTest::newRow("up from the checked item")
            << 2 << 2 << int(Qt::Key_Up) << none << 1 << QList<int>{1};
        QTest::newRow("left is up") << 2 << 2 << int(Qt::Key_Left) << none << 1 << QList<int>{1};
        QTest::newRow("nothing checked: down from the first")
            << -1 << 0 << int(Qt::Key_Down) << none << 1 << QList<int>{1};
        // Item 0 counts as the starting point though it is not checked: one step up from 0 wraps
        // to 6, and 6 is then selected.
        QTest::newRow("nothing checked: up from the first goes round to the last")
            << -1 << 0 << int(Qt::Key_Up) << none << 6 << QList<int>{6};
        QTest::newRow("down from the last goes round to the first")
            << 6 << 6 << int(Qt::Key_Down) << none << 0 << QList<int>{0};
        // Qt adds the keypad modifier to arrows from the numeric pad, so the group must not take
        // it for a real modifier such as Shift.
        QTest::newRow("keypad arrow")
            << 2 << 2 << int(Qt::Key_Down) << int(Qt::KeypadModifier) << 3 << QList<int>{3};
        // An empty click list marks a row where nothing may change: focus and selection both stay
        // on item 2.
        QTest::newRow("shift+down is no move")
            << 2 << 2 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 2 << QList<int>{};
        QTest::newRow("a letter is no move")
            << 2 << 2 << int(Qt::Key_X) << none << 2 << QList<int>{};
    }
    void arrowKeysMoveRoundTheItemsAndSelectThem() {
        QFETCH(int, checked);
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, reached);
        QFETCH(QList<int>, clicks);
        GroupWindow scene;
        scene.group->SetItemIndex(checked);
        // Drops anything the set-up selection may have logged, so that the list holds the key's
        // clicks alone.
        scene.clicks.clear();
        QVERIFY(scene.ShowActive());
        scene.group->Button(focused)->setFocus();
        QTest::keyClick(scene.group->Button(focused), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), scene.group->Button(reached));
        QCOMPARE(scene.clicks, clicks);
        // A key that moves selects the item it reaches, while a key that does not leaves the
        // original index, 2 in both such rows.
        QCOMPARE(scene.group->ItemIndex(), clicks.isEmpty() ? checked : reached);
        // Checks the buttons themselves against the index, so a stale second check mark would show
        // up.
        for (int i = 0; i < kItems.size(); ++i)
            QCOMPARE(scene.group->Button(i)->isChecked(), i == scene.group->ItemIndex());
    }

    void theFocusFollowsTheCheckedItem() {
        GroupWindow scene;
        scene.group->Button(0)->setFocus();  // the window's first control, before showing
        scene.group->SetItemIndex(4);        // as a window's show handler selects
        QVERIFY(scene.ShowActive());
        // The group held the focus at item 0 when item 4 was selected, so the focus has to move
        // along with the selection.
        QCOMPARE(QApplication::focusWidget(), scene.group->Button(4));
        // A selection made while the focus is elsewhere leaves the focus there.
        scene.after->setFocus();
        scene.group->SetItemIndex(1);
        QCOMPARE(QApplication::focusWidget(), scene.after);
    }

    void tabStopsOnceInTheGroupAtTheCheckedItem_data() {
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("stop");
        QTest::newRow("nothing checked: the first item") << -1 << 0;
        QTest::newRow("the checked item") << 3 << 3;
    }
    void tabStopsOnceInTheGroupAtTheCheckedItem() {
        QFETCH(int, checked);
        QFETCH(int, stop);
        GroupWindow scene;
        scene.group->SetItemIndex(checked);
        QVERIFY(scene.ShowActive());
        scene.before->setFocus();
        // With item 3 checked the path is before, item 3, after. The second Tab must leave the
        // group at once and not walk on to item 4.
        QTest::keyClick(scene.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), scene.group->Button(stop));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), scene.after);
        // Going backwards must enter at the same stop and not at the last item. Shift is passed
        // along because Backtab is what Shift+Tab produces.
        QTest::keyClick(scene.after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), scene.group->Button(stop));
        QCOMPARE(scene.group->ItemIndex(), checked);  // tabbing selects nothing
    }
};

QTEST_MAIN(RadioGroupKeysTest)
#include "RadioGroupKeysTest.moc"
