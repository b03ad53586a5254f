/*
 * Runs the window that sets which characters are studied and how often each is repeated. Showing
 * it queries the record sets and then preselects a range, which already runs the same handler as a
 * click. That handler re-queries the learning set, stores the range code, reads it back into
 * RangeLevel and finally calls the player window. SelectedCount, shared with the selection window,
 * decides whether the custom range is used as it stands or must first be composed there. The range
 * is stored at once, the repeat count when it is confirmed.
 */
#include "settings/Unitshezhi.h"

#include <QGroupBox>
#include <QRadioButton>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TRadioGroup.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "settings/DesignControls.h"
#include "settings/Unit5.h"

// BitBtn1Click and BitBtn1Exit close the window through this pointer, so it must be set before the
// window is used.
TForm4* Form4 = nullptr;

namespace {

// Serves both as the item's caption and as the value RadioGroup1Click compares with, so the two
// cannot drift apart.
const QString kCustomRange = QStringLiteral("自定义要学习的汉字");
// The items by index: the six grades (range code = index + 1), then the custom selection.
const QStringList kRangeCaptions = {
    QStringLiteral("一年级"),
    QStringLiteral("二年级"),
    QStringLiteral("三年级"),
    QStringLiteral("四年级"),
    QStringLiteral("五年级"),
    QStringLiteral("六年级"),
    kCustomRange,
};
// Must match the grade captions above: indexes 0 to 5 are grades, and index 6 is the custom range.
constexpr int kGradeCount = 6;
constexpr int32_t kCustomRangeCode = 7;
const QString kRangeColumn = QStringLiteral("年级档");
const QString kRepeatColumn = QStringLiteral("复读次数");

// Being functions, these three reach DataModule6 at each use and not during static initialisation;
// the module must exist before the window is shown.
TADOQuery& LearningSet() {
    return *DataModule6->ADOQuery1;
}
TADOQuery& SettingsRow() {
    return *DataModule6->ADOQuery2;
}
TADOQuery& SelectedSet() {
    return *DataModule6->ADOQuery3;
}

// The radio item of a stored range code; codes of 0 and below select none.
int ItemOfRange(int32_t code) {
    // Code 1 gives item 0 and code 7 gives item 6, the custom range; code 0 gives -1.
    return code <= 0 ? -1 : code - 1;
}

}  // namespace

TForm4::TForm4(QWidget* owner) : TForm(owner) {
    setWindowTitle(QStringLiteral("高级设置"));
    setFont(Fonts::Song(15));
    move(232, 212);
    resize(521, 390);  // the client area of the 529 x 417 window
    CreateControls();
    ConnectHandlers();
}

void TForm4::CreateControls() {
    Image1 = DesignControls::Background(this);
    RadioGroup1 = new TRadioGroup(QStringLiteral("请选择汉字的范围"), kRangeCaptions, this);
    RadioGroup1->setGeometry(37, 28, 239, 286);
    DesignControls::SetCream(RadioGroup1);
    // A TButton, unlike the other buttons, because ConnectHandlers needs its OnExit event.
    BitBtn1 = new TButton(QStringLiteral("退出"), this);
    BitBtn1->setGeometry(420, 349, 66, 25);
    BitBtn2 = DesignControls::Button(this, QStringLiteral("修改"), {207, 280, 49, 21});
    // Stays disabled until the custom range is chosen; choosing a grade disables it again.
    BitBtn2->setEnabled(false);
    CreateRepeatCountControls();
    QWidget::setTabOrder(RadioGroup1->Button(kRangeCaptions.size() - 1), BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, Edit1);
    QWidget::setTabOrder(Edit1, Button1);
    SetActiveControl(RadioGroup1->Button(0));
}

void TForm4::CreateRepeatCountControls() {
    GroupBox1 = DesignControls::CreamGroupBox(this, QStringLiteral("设置字的复读次数"),
                                              {299, 28, 185, 286});
    Label1 = DesignControls::Label(GroupBox1, QStringLiteral("请输入复读次数(1--99)"), {8, 32});
    Edit1 = new TEdit(QStringLiteral("1"), GroupBox1);
    Edit1->setGeometry(8, 56, 65, 23);
    // With two characters the largest number that fits is 99.
    Edit1->setMaxLength(2);
    Button1 = DesignControls::Button(GroupBox1, QStringLiteral("确定"), {8, 88, 66, 23});
    Label2 = DesignControls::Label(GroupBox1, QStringLiteral("目前的复读次数是"), {8, 251});
    // Stands only until FormShow puts the stored count here.
    Label3 = DesignControls::Label(GroupBox1, QStringLiteral("10"), {140, 249});
    DesignControls::SetTextColor(Label3, Qt::red);
}

// Runs after CreateControls, because it uses the controls and because no handler should fire while
// the window is still being built.
void TForm4::ConnectHandlers() {
    OnShow = [this] { FormShow(this); };
    OnClose = [this](TCloseAction& action) { FormClose(this, action); };
    RadioGroup1->OnClick = [this] { RadioGroup1Click(RadioGroup1); };
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(BitBtn1); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(BitBtn2); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(Button1); }));
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        Edit1KeyDown(Edit1, key, shift);
    };
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(Edit1, key); };
    // The exit event is the focus moving on inside this window; the window
    // losing activation to a message box or another program is no exit.
    BitBtn1->OnExit = [this] { BitBtn1Exit(BitBtn1); };
}

void TForm4::FormShow(QObject*) {
    ApplyConnectionString(LearningSet());
    ApplyConnectionString(SettingsRow());
    // The full list is a starting point: the preselection below normally replaces it with the
    // chosen range.
    Requery(LearningSet(), query::kEveryCharacterByNumber);
    Requery(SettingsRow(), query::kSettingsRow);
    PreselectRange();
    ShowStoredRepeatCount();
}

// With characters selected, the stored code decides: 7 picks item 6. With none, item 0 is picked
// whatever is stored, and its click stores code 1; picking the custom item then would open the
// selection window while this one is still being shown. A negative count leaves the group as it
// is.
void TForm4::PreselectRange() {
    // Selecting an item runs RadioGroup1Click at once, before the repeat count is shown.
    if (SelectedCount > 0)
        RadioGroup1->SetItemIndex(ItemOfRange(ReadSetting(kRangeColumn)));
    else if (SelectedCount == 0)
        RadioGroup1->SetItemIndex(0);
}

void TForm4::ShowStoredRepeatCount() {
    const int32_t stored = ReadSetting(kRepeatColumn);
    Edit1->setText(QString::number(stored));
    ShowCurrentRepeatCount(stored);
}

void TForm4::ShowCurrentRepeatCount(int32_t count) {
    Label3->setText(QString::number(count));
    // The label was sized for its earlier text, and a count may have more digits than the last
    // one.
    Label3->adjustSize();
}

void TForm4::RadioGroup1Click(QObject* Sender) {
    Formerge->DBGrid1->setVisible(true);
    const QString chosen = RadioGroup1->SelectedCaption();
    const int index = kRangeCaptions.indexOf(chosen);
    if (index >= 0 && index < kGradeCount) ChooseGrade(index);
    if (chosen == kCustomRange && SelectedCount != 0) ChooseSelection();
    // Tested last on purpose of order: the selection window opened here can change SelectedCount,
    // and with the two tests swapped both branches could run for one click.
    if (chosen == kCustomRange && SelectedCount == 0) ComposeSelection(Sender);
    // Has to follow the branches, as each stores its code first; the third grade, index 2, arrives
    // here as 3.
    RangeLevel = ReadSetting(kRangeColumn);
    Formerge->BitBtn8Click(Sender);
    Formerge->ShockwaveFlash1Enter(Sender);
}

// The index must be 0 to 5, since it also picks the query text; the stored code is one higher, the
// reverse of ItemOfRange.
void TForm4::ChooseGrade(int index) {
    BitBtn2->setEnabled(false);
    Requery(LearningSet(), query::kChosenGrade[index]);
    StoreSetting(kRangeColumn, index + 1);
}

void TForm4::ChooseSelection() {
    BitBtn2->setEnabled(true);
    Requery(LearningSet(), query::kSelectedByNumber);
    Requery(SelectedSet(), query::kSelectedByNumber);
    StoreSetting(kRangeColumn, kCustomRangeCode);
}

void TForm4::ComposeSelection(QObject* Sender) {
    // The code is stored before the selection window opens, so it stands
    // even when the user leaves that window with nothing selected.
    BitBtn2->setEnabled(true);
    StoreSetting(kRangeColumn, kCustomRangeCode);
    BitBtn2Click(Sender);
}

// Also reached from ComposeSelection. Auto-browse is stopped before the learning set changes under
// it; the selection window queries that set again when shown, and on closing returns it to the
// selected characters if there are any.
void TForm4::BitBtn2Click(QObject* Sender) {
    Formerge->Timer1->SetEnabled(false);
    Formerge->BitBtn8Click(Sender);
    Requery(LearningSet(), query::kSelectedByNumber);
    Requery(SelectedSet(), query::kSelectedByNumber);
    OpenModalWindow(Form5, this);
}

void TForm4::Button1Click(QObject*) {
    StoreRepeatCount(Edit1->text());
    // Read back after the post, so RepeatCount and the label hold the number the database took,
    // not the typed text.
    RepeatCount = ReadSetting(kRepeatColumn);
    ShowCurrentRepeatCount(RepeatCount);
}

void TForm4::StoreRepeatCount(const QString& text) {
    // The engine converts the text; text that is no integer raises its
    // invalid-value error before anything is posted.
    SettingsRow().Edit();
    SettingsRow().FieldByName(kRepeatColumn)->SetAsString(text);
    SettingsRow().Post();
}

void TForm4::Edit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers) {
    if (Key == 13) Button1Click(Sender);
}

// Edit1KeyDown has already stored the count on Enter; here its character becomes zero, and other
// keys pass unchanged.
void TForm4::Edit1KeyPress(QObject*, QChar& Key) {
    if (Key == QChar(13)) Key = QChar(0);
}

void TForm4::BitBtn1Click(QObject*) {
    Formerge->DBGrid1->setVisible(true);
    Form4->Close();
}

// Closing by the button or the title bar comes here through FormClose, and so does focus leaving
// the button. Close can lead back here, so the steps must bear repeating: they only set fixed
// states.
void TForm4::BitBtn1Exit(QObject*) {
    Formerge->DBGrid1->setVisible(false);
    Form4->Close();
    Formerge->DBGrid1->setVisible(false);
    // The caption offers to show the list, so it must change together with the hiding.
    Formerge->BitBtn4->setText(QStringLiteral("显示汉字列表"));
}

void TForm4::FormClose(QObject* Sender, TCloseAction&) {
    BitBtn1Exit(Sender);
}
