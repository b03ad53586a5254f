#include "settings/Unit5.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "settings/DesignControls.h"

TForm5* Form5 = nullptr;

namespace {

const QString kMarkColumn = QStringLiteral("选中");
const QString kCountColumn = QStringLiteral("选定错");
// One press of "去掉全部选定" makes this many passes, unmarking at most one character each.
constexpr int kClearingPasses = 200;
// 编号 of four digits in the Song face need 37 pixels with the cell margins,
// more than the design's 35 and 36; both grids take 37.
constexpr int kNumberWidth = 37;

TADOQuery& LearningSet() {
    return *DataModule6->ADOQuery1;
}
TADOQuery& SelectedSet() {
    return *DataModule6->ADOQuery3;
}

// The grids' data sources; none while no data module exists yet (at start-up
// it is made before this window).
TDataSource* SelectedSource() {
    return DataModule6 ? DataModule6->DataSource3 : nullptr;
}
TDataSource* LearningSource() {
    return DataModule6 ? DataModule6->DataSource1 : nullptr;
}

TDBGrid* MarkGrid(QWidget* parent, const QRect& place, TDataSource* source) {
    auto* grid = new TDBGrid(parent);
    grid->setGeometry(place);
    grid->horizontalHeader()->setFont(Fonts::Song(13));
    grid->SetColumns(
        {{QStringLiteral("编号"), kNumberWidth}, {QStringLiteral("名称"), 32}, {kMarkColumn, 30}});
    grid->SetDataSource(source);
    return grid;
}

// Marks the current record `to` when its mark is `from`. An empty set has no
// current record: its empty value equals no number and nothing is written.
void ChangeMark(TADOQuery& set, int from, int to) {
    if (set.FieldByName(kMarkColumn)->Value() != QVariant(qlonglong(from))) return;
    set.Edit();
    set.FieldByName(kMarkColumn)->SetAsInteger(to);
    set.Post();
}

}  // namespace

TForm5::TForm5(QWidget* owner) : TForm(owner) {
    setWindowTitle(QStringLiteral("自定义要学习的汉字"));
    setFont(Fonts::Song(15));
    move(196, 103);
    resize(855, 698);  // the client area of the 863 x 725 window
    SetWindowState(TWindowState::wsMaximized);
    CreateControls();
    ConnectHandlers();
}

void TForm5::CreateControls() {
    Panel1 = new TPanel(this);
    auto* filling = new QVBoxLayout(this);
    filling->setContentsMargins(0, 0, 0, 0);
    filling->addWidget(Panel1);
    Image1 = DesignControls::Background(Panel1);
    CreateSelectedColumn();
    CreateAddingColumn();
    BitBtn1 = DesignControls::Button(Panel1, QStringLiteral("退出"), {693, 653, 65, 25});
    CreateCountSentence();
    SetKeyboardOrder();
}

void TForm5::CreateSelectedColumn() {
    GroupBox1 = DesignControls::CreamGroupBox(Panel1, QStringLiteral("双击下表中的汉字去掉选定"),
                                              {184, 47, 201, 650});
    DBGrid1 = MarkGrid(GroupBox1, {17, 23, 153, 568}, SelectedSource());
    DesignControls::SetTextColor(DBGrid1, QColor(0x00, 0x80, 0x00));
    BitBtn4 = DesignControls::Button(GroupBox1, QStringLiteral("去掉全部选定"), {74, 608, 100, 25});
}

void TForm5::CreateAddingColumn() {
    GroupBox2 = DesignControls::CreamGroupBox(Panel1, QStringLiteral("双击下表中的汉字添加选定"),
                                              {461, 47, 367, 650});
    DBGrid2 = MarkGrid(GroupBox2, {16, 23, 153, 568}, LearningSource());
    DesignControls::SetTextColor(DBGrid2, Qt::black);
    Label4 = DesignControls::Label(GroupBox2, QStringLiteral("搜索要添加的汉字"), {226, 24});
    BitBtn3 = DesignControls::Button(GroupBox2, QStringLiteral("添加"), {226, 80, 65, 25});
    Edit1 = new TEdit(QStringLiteral("阿"), GroupBox2);
    Edit1->setGeometry(226, 48, 73, 23);
}

void TForm5::CreateCountSentence() {
    // Three labels on one line read as one sentence with the count in the middle.
    Label2 = DesignControls::Label(Panel1, QStringLiteral("2499"), {420, 14});
    DesignControls::SetTextColor(Label2, Qt::red);
    Label5 = DesignControls::Label(Panel1, QStringLiteral("(左边表格中的汉字为被选定的汉字,共有"),
                                   {183, 16});
    Label3 = DesignControls::Label(Panel1, QStringLiteral("个汉字被选定)"), {452, 16});
    for (QLabel* label : {Label5, Label3}) {
        label->setFont(Fonts::Song(13));
        label->adjustSize();
    }
    Label2->adjustSize();
}

void TForm5::SetKeyboardOrder() {
    QWidget::setTabOrder(DBGrid1, BitBtn4);
    QWidget::setTabOrder(BitBtn4, DBGrid2);
    QWidget::setTabOrder(DBGrid2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, Edit1);
    QWidget::setTabOrder(Edit1, BitBtn1);
    SetActiveControl(DBGrid2);
}

void TForm5::ConnectHandlers() {
    OnShow = [this] { FormShow(this); };
    OnClose = [this](TCloseAction& action) { FormClose(this, action); };
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(DBGrid1); };
    DBGrid2->OnDblClick = [this] { DBGrid2DblClick(DBGrid2); };
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        Edit1KeyDown(Edit1, key, shift);
    };
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(Edit1, key); };
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(BitBtn1); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(BitBtn3); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(BitBtn4); }));
}

void TForm5::FormShow(QObject*) {
    ApplyConnectionString(SelectedSet());
    Requery(LearningSet(), query::kNotSelectedOnOpening);
    Requery(SelectedSet(), query::kSelected);
    Count();
    StoreCount();
    Formerge->Timer1->SetEnabled(false);
}

void TForm5::Count() {
    SelectedCount = SelectedSet().RecordCount();
    Label2->setText(QString::number(SelectedCount));
    Label2->adjustSize();
}

void TForm5::StoreCount() {
    StoreSetting(kCountColumn, SelectedCount);
}

void TForm5::ReReadAfterMove() {
    // A mark posted through one set reaches the other only when it runs its
    // text again; both are then re-opened once more on their new texts.
    Requery(LearningSet(), query::kNotSelected);
    Requery(SelectedSet(), query::kSelected);
    Reopen(LearningSet());
    Reopen(SelectedSet());
    Count();
    StoreCount();
}

void TForm5::DBGrid2DblClick(QObject*) {
    Desktop::ProcessMessages();
    ChangeMark(LearningSet(), 0, 1);
    ReReadAfterMove();
}

void TForm5::DBGrid1DblClick(QObject*) {
    Desktop::ProcessMessages();
    ChangeMark(SelectedSet(), 1, 0);
    ReReadAfterMove();
}

void TForm5::Edit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key != 13) return;
    ApplyConnectionString(LearningSet());
    LookUp(query::kLookupByName);
}

void TForm5::Edit1KeyPress(QObject*, QChar& Key) {
    if (Key == QChar(13)) Key = QChar(0);
}

void TForm5::LookUp(const QString& statement) {
    // The typed text only ever travels as a bound parameter, taken literally.
    TADOQuery& set = LearningSet();
    set.SQL().Clear();
    set.SQL().Add(statement);
    set.SetParamValue(query::kLookupParameter, Edit1->text());
    set.Open();
}

void TForm5::BitBtn3Click(QObject* Sender) {
    ApplyConnectionString(LearningSet());
    LookUp(query::kLookupByPartOfName);
    DBGrid2DblClick(Sender);
    Form5->SetActiveControl(Form5->Edit1);
}

void TForm5::BitBtn4Click(QObject*) {
    Requery(SelectedSet(), query::kSelected);
    Count();
    for (int pass = 0; pass < kClearingPasses; ++pass) ClearingPass();
    Reopen(LearningSet());
    Desktop::MessageBeep(0);
}

void TForm5::ClearingPass() {
    // Pending messages first, so the grids and the count repaint while the loop runs.
    Desktop::ProcessMessages();
    if (!SelectedSet().Eof()) UnmarkCurrentSelected();
    StoreCount();
}

void TForm5::UnmarkCurrentSelected() {
    SelectedSet().Edit();
    SelectedSet().FieldByName(kMarkColumn)->SetAsInteger(0);
    SelectedSet().Post();
    Reopen(SelectedSet());
    SelectedSet().First();
    Count();
}

void TForm5::BitBtn1Click(QObject* Sender) {
    if (SelectedCount > 0) Requery(LearningSet(), query::kSelectedByNumber);
    Formerge->ShockwaveFlash1Enter(Sender);
    Form5->Close();
}

void TForm5::FormClose(QObject* Sender, TCloseAction&) {
    BitBtn1Click(Sender);
}
