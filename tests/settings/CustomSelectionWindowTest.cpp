/*
 * Drives the custom selection window, Form5, on a made-up character table and checks that the
 * database, both grids, the count label, SelectedCount and the stored count agree after each
 * action. DBGrid1 shows the marked characters and DBGrid2 the unmarked ones, until a lookup fills
 * DBGrid2 with its matches. A test opens its scene before the window, which relies on the main
 * window and the data. Most tests show the window without a modal loop and act on it directly;
 * leaving() runs it modally and acts from inside that run.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>

#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "tests/settings/SettingsScene.h"

namespace {

// A character's place here is its 编号, counted from 1: 口 is 7 and 山 is 10. The expected results
// below rest on this order.
const QString kNames = QStringLiteral("一二三上下人口大小山日月水火木土天地中手目耳田禾");
// Beyond the 24 single characters: a second "山", names that contain others,
// a wildcard character as a name, and two rows whose mark is neither 0 nor 1.
const std::vector<std::pair<int, QString>> kExtras = {{25, "山"}, {26, "大山"}, {27, "%"},
                                                      {28, "兔"}, {29, "龟"},   {30, "小山"}};

// The number is padded to four digits in the movie name, so 10 gives c0010, the form leaving()
// expects of the playing movie. The mark is a QVariant so that a row can also have none.
CharacterRow Row(int number, const QString& name, const QVariant& selected) {
    return {number,
            number,
            name,
            QStringLiteral("c%1").arg(number, 4, 10, QChar(u'0')),
            QStringLiteral("字"),
            1,
            5,
            selected};
}

// 编号 1 to 24 with the even ones marked when asked, then the extras, unmarked
// except 兔 (mark 2) and 龟 (no mark).
std::vector<CharacterRow> Characters(bool evenMarked) {
    std::vector<CharacterRow> rows;
    for (int number = 1; number <= 24; ++number)
        rows.push_back(
            Row(number, kNames.mid(number - 1, 1), evenMarked && number % 2 == 0 ? 1 : 0));
    for (const auto& [number, name] : kExtras)
        rows.push_back(Row(number, name,
                           number == 28   ? QVariant(2)
                           : number == 29 ? QVariant()
                                          : QVariant(0)));
    return rows;
}

// 名称 of the characters that are (or are not) marked once `added` is marked too,
// by 编号; those whose mark is neither 0 nor 1 are neither.
QStringList NamesMarked(bool marked, int added = 0, bool evenMarked = true) {
    QStringList names;
    for (const CharacterRow& row : Characters(evenMarked)) {
        // The null test is needed because toInt() turns a missing mark into 0, which would count
        // as unmarked.
        if (row.selected.isNull() || row.selected.toInt() > 1) continue;
        // NamesMarked(true, 7) gives 13 names, with 口 between 人 and 大, because the table's order
        // is kept.
        const bool isMarked = row.selected.toInt() == 1 || row.number == added;
        if (isMarked == marked) names.append(row.name);
    }
    return names;
}

// A table of `count` characters, the first `marked` of them marked.
std::vector<CharacterRow> ManyCharacters(int count, int marked) {
    // Names are consecutive code points from U+4E00, so no two rows share one.
    std::vector<CharacterRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i + 1, i + 1, QString(QChar(0x4E00 + i)), QString(), QStringLiteral("字"),
                        1, 5, i < marked ? 1 : 0});
    return rows;
}

// Gives -1 when the grid has no current row.
int CurrentRow(const TDBGrid& grid) {
    return grid.currentIndex().row();
}

}  // namespace

class CustomSelectionWindowTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<SettingsScene> scene_;

    void OpenScene(const std::vector<CharacterRow>& characters) {
        SettingsRow settings;
        settings.rangeLevel = 7;
        scene_ = std::make_unique<SettingsScene>(characters, settings);
    }
    // Shows a fresh custom selection window without a modal run, so the
    // test can act on it in between.
    void ShowSelectionWindow() {
        // Turned on so that opening() can tell that showing the window stops it.
        Formerge->Timer1->SetEnabled(true);
        Form5 = new TForm5(Formerge);
        Form5->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
    }
    int StoredCount() { return scene_->Folder().Setting(QStringLiteral("选定错")).toInt(); }
    // So a test sees whether a handler stored the count at all.
    void SpoilStoredCount() {
        // 99 is none of the counts the tests expect from a handler that stores one, so it remains
        // only when nothing was stored.
        scene_->Folder().Execute(QStringLiteral("UPDATE 表2 SET 选定错 = 99"));
    }

  private slots:
    // Drops the scene before the next row builds its own; assigning over scene_ alone would build
    // the new one while the old still stood.
    void cleanup() { scene_.reset(); }

    void opening();
    void moveByDoubleClick_data();
    void moveByDoubleClick();
    void doubleClickOnEmptyGrid_data();
    void doubleClickOnEmptyGrid();
    void lookUp_data();
    void lookUp();
    void addBySearch_data();
    void addBySearch();
    void clearing_data();
    void clearing();
    void leaving_data();
    void leaving();
};

void CustomSelectionWindowTest::opening() {
    OpenScene(Characters(true));

    ShowSelectionWindow();

    QCOMPARE(Form5->Label2->text(), QStringLiteral("12"));
    QCOMPARE(SelectedCount, 12);
    QCOMPARE(StoredCount(), 12);
    // Of the 30 rows the left grid holds 12 and the right 16; 兔 and 龟, marked neither 0 nor 1,
    // appear in neither.
    QCOMPARE(SettingsScene::Names(*Form5->DBGrid1), NamesMarked(true));
    QCOMPARE(SettingsScene::Names(*Form5->DBGrid2), NamesMarked(false));
    QVERIFY(!Formerge->Timer1->Enabled());
    QVERIFY(scene_->Desktop().Texts().isEmpty());
}

void CustomSelectionWindowTest::moveByDoubleClick_data() {
    QTest::addColumn<bool>("fromLeft");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("add from the right")
        << false << "口" << QStringList{"二", "上", "人", "口", "大", "山", "月",
                                        "火", "土", "地", "手", "耳", "禾"};
    // With the last row gone there is no row left at the old position, yet the grid must still end
    // up on its first row.
    QTest::newRow("add the right grid's last row")
        << false << "小山" << QStringList{"二", "上", "人", "大", "山", "月",  "火",
                                          "土", "地", "手", "耳", "禾", "小山"};
    QTest::newRow("remove from the left")
        << true << "人"
        << QStringList{"二", "上", "大", "山", "月", "火", "土", "地", "手", "耳", "禾"};
}

void CustomSelectionWindowTest::moveByDoubleClick() {
    QFETCH(bool, fromLeft);
    QFETCH(QString, name);
    QFETCH(QStringList, selected);
    OpenScene(Characters(true));
    ShowSelectionWindow();
    // Done after the window is shown, because showing it stores the count and would overwrite the
    // 99.
    SpoilStoredCount();

    SettingsScene::DoubleClickRow(fromLeft ? *Form5->DBGrid1 : *Form5->DBGrid2, name);

    const int count = static_cast<int>(selected.size());
    QCOMPARE(scene_->Folder().Selected(), selected);
    QCOMPARE(SettingsScene::Names(*Form5->DBGrid1), selected);
    // A removed character turns up on the right and an added one leaves it. This works only for
    // names that occur once among the unmarked; 山 would still be there as number 25.
    QCOMPARE(SettingsScene::Names(*Form5->DBGrid2).contains(name), fromLeft);
    QCOMPARE(Form5->Label2->text(), QString::number(count));
    QCOMPARE(SelectedCount, count);
    QCOMPARE(StoredCount(), count);
    QCOMPARE(CurrentRow(*Form5->DBGrid1), 0);
    QCOMPARE(CurrentRow(*Form5->DBGrid2), 0);
}

void CustomSelectionWindowTest::doubleClickOnEmptyGrid_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("mark");

    QTest::newRow("left grid, nothing marked") << true << 0;
    QTest::newRow("right grid, everything marked") << false << 1;
}

void CustomSelectionWindowTest::doubleClickOnEmptyGrid() {
    QFETCH(bool, left);
    QFETCH(int, mark);
    std::vector<CharacterRow> characters = ManyCharacters(5, 0);
    // Gives all five rows the same mark, which leaves one of the grids empty.
    for (CharacterRow& row : characters) row.selected = mark;
    OpenScene(characters);
    ShowSelectionWindow();
    const QStringList before = scene_->Folder().Selected();
    SpoilStoredCount();

    SettingsScene::DoubleClickRow(left ? *Form5->DBGrid1 : *Form5->DBGrid2, QString());

    QCOMPARE(scene_->Folder().Selected(), before);
    // The count is stored even though nothing moved: 99 gives way to 0 or 5.
    QCOMPARE(StoredCount(), 5 * mark);
    QCOMPARE(Form5->Label2->text(), QString::number(5 * mark));
    QCOMPARE(Form5->DBGrid2->model()->rowCount(), 5 - 5 * mark);
    QVERIFY(scene_->Desktop().Texts().isEmpty());
}

void CustomSelectionWindowTest::lookUp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("one match, marked or not") << "二" << QStringList{"二"};
    // Number 10 is marked and number 25 is not; a lookup shows both.
    QTest::newRow("several matches") << "山" << QStringList{"山", "山"};
    QTest::newRow("no match") << "阿" << QStringList{};
    // 大山 contains the text but is not equal to it, so it stays out.
    QTest::newRow("equal, not contained") << "大" << QStringList{"大"};
    QTest::newRow("quote and comment") << "' or 1=1 --" << QStringList{};
    // As a LIKE pattern this would match every name.
    QTest::newRow("percent taken literally") << "%" << QStringList{"%"};
    QTest::newRow("underscore taken literally") << "_" << QStringList{};
    QTest::newRow("double quote") << "\"" << QStringList{};
    // No name is empty, so equality finds nothing; the add button, which searches by containment,
    // treats the same text differently.
    QTest::newRow("empty text") << "" << QStringList{};
}

void CustomSelectionWindowTest::lookUp() {
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    OpenScene(Characters(true));
    ShowSelectionWindow();
    SpoilStoredCount();
    // The edit must not see Enter as its own: the count checked below stays 0 when the window
    // handles the key first.
    QSignalSpy enterReachedEdit(Form5->Edit1, &QLineEdit::returnPressed);
    Form5->Edit1->setText(text);

    QTest::keyClick(Form5->Edit1, Qt::Key_Return);

    QCOMPARE(SettingsScene::Names(*Form5->DBGrid2), shown);
    // The lookup also changes the main window's list, which is why it decides the learning set in
    // leaving().
    QCOMPARE(SettingsScene::Names(*Formerge->DBGrid1), shown);
    QCOMPARE(scene_->Folder().Selected(), NamesMarked(true));
    // A lookup only reads, so the spoiled count is still there.
    QCOMPARE(StoredCount(), 99);
    QCOMPARE(Form5->Label2->text(), QStringLiteral("12"));
    QCOMPARE(Form5->Edit1->text(), text);
    QCOMPARE(enterReachedEdit.count(), 0);
    QVERIFY(scene_->Desktop().Texts().isEmpty());
}

void CustomSelectionWindowTest::addBySearch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("added");  // 编号 of the character added, 0 for none

    QTest::newRow("one match") << "口" << 7;
    // 小 is contained in number 9 and in 小山, number 30; only number 9 gets marked.
    QTest::newRow("several matches: only the first") << "小" << 9;
    // The first match is number 10, already marked. The search does not go on to the unmarked 25,
    // 26 or 30.
    QTest::newRow("first match already marked") << "山" << 0;
    QTest::newRow("no match") << "阿" << 0;
    // Every name contains the empty text, so the first match is number 1.
    QTest::newRow("empty text: the table's first character") << "" << 1;
    QTest::newRow("percent taken literally") << "%" << 27;
    QTest::newRow("underscore taken literally") << "_" << 0;
    QTest::newRow("quote and comment") << "' or 1=1 --" << 0;
    QTest::newRow("double quote") << "\"" << 0;
}

void CustomSelectionWindowTest::addBySearch() {
    QFETCH(QString, text);
    QFETCH(int, added);
    OpenScene(Characters(true));
    ShowSelectionWindow();
    SpoilStoredCount();
    Form5->Edit1->setText(text);

    QTest::mouseClick(Form5->BitBtn3, Qt::LeftButton);

    // 12 characters are marked at the start and a search adds at most one.
    const int count = added ? 13 : 12;
    QCOMPARE(scene_->Folder().Selected(), NamesMarked(true, added));
    QCOMPARE(SettingsScene::Names(*Form5->DBGrid2), NamesMarked(false, added));
    QCOMPARE(Form5->Label2->text(), QString::number(count));
    // Stored whether or not a character was added: 12 replaces the 99 as well.
    QCOMPARE(StoredCount(), count);
    // The cursor goes back to the edit, ready for the next search.
    QCOMPARE(Form5->focusWidget(), Form5->Edit1);
    QVERIFY(scene_->Desktop().Texts().isEmpty());
}

void CustomSelectionWindowTest::clearing_data() {
    QTest::addColumn<int>("marked");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("remaining");

    QTest::newRow("150 marked, one press") << 150 << 1 << 0;
    // One press unmarks at most 200 characters, so 50 of the 250 remain.
    QTest::newRow("250 marked, one press") << 250 << 1 << 50;
    QTest::newRow("250 marked, two presses") << 250 << 2 << 0;
}

void CustomSelectionWindowTest::clearing() {
    QFETCH(int, marked);
    QFETCH(int, presses);
    QFETCH(int, remaining);
    OpenScene(ManyCharacters(300, marked));
    ShowSelectionWindow();
    // The count as the window shows it whenever it lets pending messages through.
    QStringList shownCounts;
    // With an interval of 0 the timer fires whenever events are processed, even inside the click
    // handler. Only changes of the label are recorded.
    QTimer everyTurn;
    connect(&everyTurn, &QTimer::timeout, this, [&] {
        if (shownCounts.isEmpty() || shownCounts.last() != Form5->Label2->text())
            shownCounts.append(Form5->Label2->text());
    });
    everyTurn.start(0);

    QTest::mouseClick(Form5->BitBtn4, Qt::LeftButton);
    // Stopped before any further press, so the recorded counts belong to the first one alone.
    everyTurn.stop();
    for (int press = 1; press < presses; ++press) QTest::mouseClick(Form5->BitBtn4, Qt::LeftButton);

    QStringList followed;
    // From 250 the recorded counts run down to 51, 200 values in all; the final 50 is on the label
    // only after the last turn of events. From 150 they run down to 0.
    for (int count = marked; count >= std::max(marked - 199, 0); --count)
        followed.append(QString::number(count));
    QCOMPARE(shownCounts, followed);
    QCOMPARE(scene_->Folder().Selected().size(), remaining);
    QCOMPARE(Form5->Label2->text(), QString::number(remaining));
    QCOMPARE(SelectedCount, remaining);
    QCOMPARE(StoredCount(), remaining);
    QCOMPARE(Form5->DBGrid2->model()->rowCount(), 300 - remaining);
    // One beep for each press, however many characters it unmarked.
    QCOMPARE(scene_->Desktop().Beeps(), presses);
}

void CustomSelectionWindowTest::leaving_data() {
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("byExitButton");
    QTest::addColumn<QString>("lookUp");  // typed and entered before leaving, if any
    QTest::addColumn<int>("plays");
    QTest::addColumn<QStringList>("learningSet");
    QTest::addColumn<QString>("playing");

    // Closing a modal window runs the close event after the click: the exit
    // button plays twice, the close box once.
    QTest::newRow("exit button, with a selection")
        << true << true << "" << 2 << NamesMarked(true) << "c0002";
    // The first marked character is number 2, hence c0002.
    QTest::newRow("close box, with a selection")
        << true << false << "" << 1 << NamesMarked(true) << "c0002";
    // With nothing marked, the learning set becomes the 28 characters whose mark is 0, beginning
    // with number 1.
    QTest::newRow("exit button, empty selection")
        << false << true << "" << 2 << NamesMarked(false, 0, false) << "c0001";
    // Here the lookup's two rows are the learning set, and the first of them, number 10, is
    // played.
    QTest::newRow("close box after a lookup, empty selection")
        << false << false << "山" << 1 << QStringList{"山", "山"} << "c0010";
}

void CustomSelectionWindowTest::leaving() {
    QFETCH(bool, marked);
    QFETCH(bool, byExitButton);
    QFETCH(QString, lookUp);
    QFETCH(int, plays);
    QFETCH(QStringList, learningSet);
    QFETCH(QString, playing);
    OpenScene(Characters(marked));
    // Opening the scene may already have loaded movies, so only the difference is checked.
    const int playsBefore = SettingsScene::PlayerLoads();
    bool stuck = false;
    // Has to be set up before OpenModalWindow, which returns only once the window has closed. The
    // lambda refers to locals of this function, which outlive that run.
    SettingsScene::DuringNextModalRun([&] {
        // Keeps a window that fails to close from hanging the test; stuck then makes the check
        // below fail.
        SettingsScene::EndIfStillOpen(Form5, stuck);
        if (!lookUp.isEmpty()) {
            Form5->Edit1->setText(lookUp);
            QTest::keyClick(Form5->Edit1, Qt::Key_Return);
        }
        if (byExitButton)
            QTest::mouseClick(Form5->BitBtn1, Qt::LeftButton);
        else
            Form5->close();
    });

    OpenModalWindow(Form5, Formerge);

    QVERIFY(!stuck);
    // The global pointer is cleared once the window has closed, so nothing after this may use
    // Form5.
    QCOMPARE(Form5, nullptr);
    QCOMPARE(SettingsScene::PlayerLoads(), playsBefore + plays);
    QCOMPARE(SettingsScene::PlayerMovieName(), playing);
    QCOMPARE(SettingsScene::Names(*DataModule6->ADOQuery1), learningSet);
}

QTEST_MAIN(CustomSelectionWindowTest)
#include "CustomSelectionWindowTest.moc"
