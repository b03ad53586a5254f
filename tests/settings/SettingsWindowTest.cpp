/*
 * Checks the settings window against the file, the globals, the learning set and the player: which
 * range it opens on, what a click on a range does, how the repeat count is stored and how the
 * window closes. Tests that only need to act on the window show it with ShowSettingsWindow,
 * without a modal run. Those that follow a modal window queue a lambda with DuringNextModalRun
 * before opening it and check the noted values afterwards. PlayerLoads is compared before and
 * after an action, because the difference shows whether the range handler ran.
 */
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TRadioGroup.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"
#include "tests/settings/SettingsScene.h"

namespace {

const QString kInvalidRepeatCount = QStringLiteral("Invalid value for field '复读次数'");
const QStringList kGradeOne = {"一", "二", "三", "上"};
const QStringList kGradeFour = {"水", "火", "木", "土"};
const QStringList kSelected = {"三", "大", "火", "中", "耳"};  // by 编号
// Item indexes count from 0 and range codes from 1, so this item is range 7.
constexpr int kCustomItem = 6;
constexpr int32_t kUntouchedRange = 42;  // RangeLevel before the window opens

// Four characters in each grade, 编号 1 to 24; five of them marked when asked.
std::vector<CharacterRow> Characters(bool marked) {
    std::vector<CharacterRow> rows = ProgramFolderFixture::SampleCharacters(4);
    if (marked)
        for (int number : {3, 8, 14, 19, 22}) rows[number - 1].selected = 1;
    return rows;
}

QStringList AllCharacters() {
    QStringList names;
    for (const CharacterRow& row : Characters(false)) names.append(row.name);
    return names;
}

SettingsRow Settings(const QVariant& range, const QVariant& selectedCount) {
    SettingsRow row;
    row.rangeLevel = range;
    row.selectedCount = selectedCount;
    // Differs from the 1 that Edit1 holds before loading, so a test can tell that the stored value
    // has arrived.
    row.repeatCount = 3;
    return row;
}

TADOQuery& LearningSet() {
    return *DataModule6->ADOQuery1;
}

// Clicks a radio item on its round mark, which takes the click whatever the caption's length.
void ClickItem(int index) {
    QRadioButton* item = Form4->RadioGroup1->Button(index);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<SettingsScene> scene_;

    // The file holds five marked characters whenever the count is above 0.
    void OpenScene(const QVariant& range, int32_t selectedCount) {
        scene_ = std::make_unique<SettingsScene>(Characters(selectedCount > 0),
                                                 Settings(range, selectedCount));
        SelectedCount = selectedCount;
    }
    // Shows a fresh settings window the way the learning window does, but
    // without a modal run, so the test can act on it in between.
    void ShowSettingsWindow() {
        // Formerge owns the window and frees it when the scene goes, so tests that use this can
        // leave Form4 open.
        Form4 = new TForm4(Formerge);
        Form4->Show();
    }
    int StoredRange() { return scene_->Folder().Setting(QStringLiteral("年级档")).toInt(); }

  private slots:
    void cleanup() { scene_.reset(); }

    void opening_data();
    void opening();
    void choosingRange_data();
    void choosingRange();
    void openingSelectionWindow_data();
    void openingSelectionWindow();
    void repeatCount_data();
    void repeatCount();
    void closing_data();
    void closing();
    void losingActivationIsNoExit();
};

// The item follows from the count and the stored range: count 0 gives item 0 whatever is stored, a
// count above 0 gives the stored range less one, at most 6, and a negative count gives no item.
// With no item the handler does not run, so file and learning set stay as they were.
void SettingsWindowTest::opening_data() {
    QTest::addColumn<int>("selectedCount");
    QTest::addColumn<int>("storedRange");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("handlerRan");
    QTest::addColumn<int>("rangeAfter");
    QTest::addColumn<QStringList>("learningSet");
    QTest::addColumn<bool>("modifyEnabled");

    QTest::newRow("no selection, stored 3: grade one")
        << 0 << 3 << 0 << true << 1 << kGradeOne << false;
    QTest::newRow("no selection, stored 7: grade one")
        << 0 << 7 << 0 << true << 1 << kGradeOne << false;
    QTest::newRow("selection, stored 7: custom")
        << 5 << 7 << kCustomItem << true << 7 << kSelected << true;
    // 9 - 1 is 8, past the last item, so item 6 is chosen and its handler writes 7 over the 9.
    QTest::newRow("selection, stored 9: clamped to custom")
        << 5 << 9 << kCustomItem << true << 7 << kSelected << true;
    QTest::newRow("selection, stored 4: grade four")
        << 5 << 4 << 3 << true << 4 << kGradeFour << false;
    QTest::newRow("selection, stored 0: no item")
        << 5 << 0 << -1 << false << 0 << AllCharacters() << false;
    // No item stands for a range below 1: ItemIndex is -1 and the file keeps the -3.
    QTest::newRow("selection, stored -3: no item")
        << 5 << -3 << -1 << false << -3 << AllCharacters() << false;
    QTest::newRow("negative count: no item")
        << -1 << 2 << -1 << false << 2 << AllCharacters() << false;
}

void SettingsWindowTest::opening() {
    QFETCH(int, selectedCount);
    QFETCH(int, storedRange);
    QFETCH(int, item);
    QFETCH(bool, handlerRan);
    QFETCH(int, rangeAfter);
    QFETCH(QStringList, learningSet);
    QFETCH(bool, modifyEnabled);
    OpenScene(storedRange, selectedCount);
    // The scene has just loaded the stored range here; the marker replaces it so that a write by
    // the handler can be seen.
    RangeLevel = kUntouchedRange;
    const int playsBefore = SettingsScene::PlayerLoads();
    // What the repeat-count controls hold whenever the learning set changes.
    QStringList shownWhileLoading;
    // Context of the connection. Declared after shownWhileLoading and so destroyed before it, it
    // cuts the connection before the list the lambda writes to is gone.
    QObject watcher;
    connect(&LearningSet(), &TADOQuery::contentsChanged, &watcher,
            [&] { shownWhileLoading.append(Form4->Edit1->text() + u'/' + Form4->Label3->text()); });

    ShowSettingsWindow();

    QCOMPARE(Form4->RadioGroup1->ItemIndex(), item);
    QCOMPARE(SettingsScene::Names(LearningSet()), learningSet);
    QCOMPARE(StoredRange(), rangeAfter);
    QCOMPARE(RangeLevel, handlerRan ? rangeAfter : kUntouchedRange);
    QCOMPARE(SettingsScene::PlayerLoads(), playsBefore + (handlerRan ? 1 : 0));
    // Formerge is not shown in this test, so isVisible would be false either way; isHidden tells
    // whether the grid itself is hidden.
    QCOMPARE(!Formerge->DBGrid1->isHidden(), handlerRan);
    QCOMPARE(Form4->BitBtn2->isEnabled(), modifyEnabled);
    if (item == kCustomItem) QCOMPARE(SettingsScene::Names(*DataModule6->ADOQuery3), kSelected);
    // Without this an empty list would pass the loop below unchecked.
    QVERIFY(!shownWhileLoading.isEmpty());
    // 1 and 10 are what the controls hold until the stored count is loaded, which therefore
    // happens after the learning set is filled.
    for (const QString& shown : shownWhileLoading) QCOMPARE(shown, QStringLiteral("1/10"));
    QCOMPARE(Form4->Edit1->text(), QStringLiteral("3"));
    QCOMPARE(Form4->Label3->text(), QStringLiteral("3"));
    QVERIFY(scene_->Desktop().Texts().isEmpty());
}

void SettingsWindowTest::choosingRange_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("handlerRuns");
    QTest::addColumn<int>("storedRange");
    QTest::addColumn<QStringList>("learningSet");
    QTest::addColumn<QString>("playing");
    QTest::addColumn<bool>("modifyEnabled");

    // The window opens on grade one; the file's range code is then set to 5
    // behind its back, so a handler that runs shows in the file.
    QTest::newRow("another grade") << 3 << true << 4 << kGradeFour << "c0013" << false;
    // The movie playing belongs to the first character of the new set: grade four starts at 编号 3 *
    // 4 + 1 = 13, and the lowest marked 编号 is 3.
    QTest::newRow("custom, with a selection")
        << kCustomItem << true << 7 << kSelected << "c0003" << true;
    // No change, so no handler: the 5 stays in the file and the movie from opening is still
    // loaded.
    QTest::newRow("the selected item again") << 0 << false << 5 << kGradeOne << "c0001" << false;
}

void SettingsWindowTest::choosingRange() {
    QFETCH(int, item);
    QFETCH(bool, handlerRuns);
    QFETCH(int, storedRange);
    QFETCH(QStringList, learningSet);
    QFETCH(QString, playing);
    QFETCH(bool, modifyEnabled);
    OpenScene(1, 5);
    ShowSettingsWindow();
    QCOMPARE(Form4->RadioGroup1->ItemIndex(), 0);
    scene_->Folder().Execute(QStringLiteral("UPDATE 表2 SET 年级档 = 5"));
    // The handler run at opening has shown the list; hidden again, it shows whether the click ran
    // the handler.
    Formerge->DBGrid1->hide();
    const int playsBefore = SettingsScene::PlayerLoads();

    ClickItem(item);

    QCOMPARE(Form4->RadioGroup1->ItemIndex(), item);
    QCOMPARE(StoredRange(), storedRange);
    QCOMPARE(SettingsScene::Names(LearningSet()), learningSet);
    QCOMPARE(SettingsScene::PlayerLoads(), playsBefore + (handlerRuns ? 1 : 0));
    QCOMPARE(SettingsScene::PlayerMovieName(), playing);
    QCOMPARE(!Formerge->DBGrid1->isHidden(), handlerRuns);
    QCOMPARE(Form4->BitBtn2->isEnabled(), modifyEnabled);
    if (handlerRuns) QCOMPARE(RangeLevel, storedRange);
}

void SettingsWindowTest::openingSelectionWindow_data() {
    QTest::addColumn<int>("selectedCount");
    QTest::addColumn<bool>("byModifyButton");
    QTest::addColumn<int>("playsAfterClosing");
    QTest::addColumn<QStringList>("learningSet");
    QTest::addColumn<QString>("playing");

    // In the selection window "口" is added, then the window is left by its
    // close box, which plays once; the range handler then plays once more.
    QTest::newRow("custom item, no selection") << 0 << false << 2 << QStringList{"口"} << "c0007";
    // The window opens on the custom item already, so only the close box plays. "口" has 编号 7 and
    // sorts between 3 and 8, which leaves "三" first and c0003 playing.
    QTest::newRow("modify button")
        << 5 << true << 1 << QStringList{"三", "口", "大", "火", "中", "耳"} << "c0003";
}

void SettingsWindowTest::openingSelectionWindow() {
    QFETCH(int, selectedCount);
    QFETCH(bool, byModifyButton);
    QFETCH(int, playsAfterClosing);
    QFETCH(QStringList, learningSet);
    QFETCH(QString, playing);
    // With no selection the stored 7 still opens on grade one, so the click on the custom item is
    // a change and runs the handler.
    OpenScene(7, selectedCount);
    ShowSettingsWindow();
    Formerge->Timer1->SetEnabled(true);
    const int playsBefore = SettingsScene::PlayerLoads();
    // State noted while the selection window is open. The defaults of open and timerEnabled fail
    // the checks if the lambda never fills it.
    struct Seen {
        bool open = false;
        int storedRange = 0;
        QString playing;
        bool timerEnabled = true;
        int plays = 0;
    } seen;
    bool stuck = false;
    SettingsScene::DuringNextModalRun([&] {
        if (!Form5) return;
        SettingsScene::EndIfStillOpen(Form5, stuck);
        // The values go to the members by position, so their order must follow the struct.
        seen = {Form5->isVisible(), StoredRange(), SettingsScene::PlayerMovieName(),
                Formerge->Timer1->Enabled(), SettingsScene::PlayerLoads()};
        SettingsScene::DoubleClickRow(*Form5->DBGrid2, QStringLiteral("口"));
        Form5->close();
    });

    if (byModifyButton)
        QTest::mouseClick(Form4->BitBtn2, Qt::LeftButton);
    else
        ClickItem(kCustomItem);

    QVERIFY(seen.open);
    QVERIFY(!stuck);
    QCOMPARE(seen.storedRange, 7);
    QCOMPARE(seen.playing, QStringLiteral("NULL"));
    QVERIFY(!seen.timerEnabled);
    QCOMPARE(seen.plays, playsBefore);
    QCOMPARE(Form5, nullptr);
    QCOMPARE(RangeLevel, 7);
    QCOMPARE(SettingsScene::PlayerLoads(), playsBefore + playsAfterClosing);
    QCOMPARE(SettingsScene::Names(LearningSet()), learningSet);
    QCOMPARE(SettingsScene::PlayerMovieName(), playing);
}

void SettingsWindowTest::repeatCount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QVariant>("stored");  // null: the text is refused

    QTest::newRow("7 by the button") << "7"
                                     << "click" << QVariant(7);
    QTest::newRow("12 by Enter") << "12"
                                 << "enter" << QVariant(12);
    QTest::newRow("9 by Shift+Enter") << "9"
                                      << "shift+enter" << QVariant(9);
    QTest::newRow("0 is stored") << "0"
                                 << "click" << QVariant(0);
    // A whole number is enough; zero and negative counts are stored as they are.
    QTest::newRow("-5 is stored") << "-5"
                                  << "enter" << QVariant(-5);
    // Edit1 takes two characters, so the 3 is dropped while typing and 12 is stored.
    QTest::newRow("123 keeps two characters") << "123"
                                              << "click" << QVariant(12);
    QTest::newRow("empty text") << ""
                                << "click" << QVariant();
    QTest::newRow("letters") << "ab"
                             << "enter" << QVariant();
    QTest::newRow("decimal point") << "1."
                                   << "click" << QVariant();
    QTest::newRow("blank before the digit") << " 5"
                                            << "click" << QVariant();
}

void SettingsWindowTest::repeatCount() {
    QFETCH(QString, typed);
    QFETCH(QString, confirm);
    QFETCH(QVariant, stored);
    OpenScene(1, 0);
    ShowSettingsWindow();
    // Enter has to confirm the count without reaching the edit, so this spy must stay empty.
    QSignalSpy enterReachedEdit(Form4->Edit1, &QLineEdit::returnPressed);
    Form4->Edit1->clear();
    QTest::keyClicks(Form4->Edit1, typed);
    const QString inEdit = Form4->Edit1->text();

    if (confirm == QLatin1String("click"))
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
    else
        QTest::keyClick(
            Form4->Edit1, Qt::Key_Return,
            confirm == QLatin1String("shift+enter") ? Qt::ShiftModifier : Qt::NoModifier);

    // A refused text leaves the 3 that Settings stored.
    const int expected = stored.isNull() ? 3 : stored.toInt();
    QCOMPARE(scene_->Desktop().Texts(),
             stored.isNull() ? QStringList{kInvalidRepeatCount} : QStringList{});
    QCOMPARE(scene_->Folder().Setting(QStringLiteral("复读次数")).toInt(), expected);
    QCOMPARE(RepeatCount, expected);
    QCOMPARE(Form4->Label3->text(), QString::number(expected));
    QCOMPARE(Form4->Edit1->text(), inEdit);
    QCOMPARE(enterReachedEdit.count(), 0);
}

void SettingsWindowTest::closing_data() {
    QTest::addColumn<QString>("how");

    QTest::newRow("exit button") << "exit button";
    QTest::newRow("close box") << "close box";
    QTest::newRow("tab from the exit button") << "tab";
}

void SettingsWindowTest::closing() {
    QFETCH(QString, how);
    OpenScene(1, 0);
    // The learning window's settings button shows its list before opening the window.
    Formerge->DBGrid1->show();
    // The caption that goes with a visible list, so that its change on closing can be seen.
    Formerge->BitBtn4->setText(QStringLiteral("隐藏汉字列表"));
    bool active = false;
    bool stillOpen = false;
    SettingsScene::DuringNextModalRun([&] {
        SettingsScene::EndIfStillOpen(Form4, stillOpen);
        active = QTest::qWaitForWindowActive(Form4);
        if (how == QLatin1String("exit button")) QTest::mouseClick(Form4->BitBtn1, Qt::LeftButton);
        if (how == QLatin1String("close box")) Form4->close();
        if (how == QLatin1String("tab")) {
            // Tab can only leave the exit button if that has the focus first; it is the leaving by
            // Tab that closes the window.
            Form4->BitBtn1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Form4->BitBtn1, Qt::Key_Tab);
        }
    });

    OpenModalWindow(Form4, Formerge);

    QVERIFY(active);
    QVERIFY(!stillOpen);
    QVERIFY(Formerge->DBGrid1->isHidden());
    QCOMPARE(Formerge->BitBtn4->text(), QStringLiteral("显示汉字列表"));
    QCOMPARE(Form4, nullptr);
}

// The exit button closes the window when Tab moves the focus away; losing the focus because
// another window becomes active must not do so.
void SettingsWindowTest::losingActivationIsNoExit() {
    OpenScene(1, 0);
    bool exitFocused = false;
    bool otherActive = false;
    bool stillOpen = false;
    QWidget other;
    SettingsScene::DuringNextModalRun([&] {
        exitFocused = QTest::qWaitForWindowActive(Form4);
        Form4->BitBtn1->setFocus(Qt::TabFocusReason);
        exitFocused = exitFocused && Form4->BitBtn1->hasFocus();
        other.show();
        other.activateWindow();
        otherActive = QTest::qWaitForWindowActive(&other);
        // Here true is the wanted answer: mrNone means nothing has ended the run yet. It is read
        // before the close below ends it.
        stillOpen = Form4->ModalResult() == mrNone;
        Form4->close();
    });

    OpenModalWindow(Form4, Formerge);

    QVERIFY(exitFocused);
    QVERIFY(otherActive);
    QVERIFY(stillOpen);
}

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
