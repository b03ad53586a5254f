#include "player/Uniterge.h"

#include <QFile>
#include <QHeaderView>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GradientPicture.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"
#include "platform/ui/TTimer.h"
#include "player/MovieName.h"
#include "player/UnscrambleFile.h"
#include "settings/Unitshezhi.h"

TFormerge* Formerge = nullptr;

namespace {

const QColor kWindowFrame(0x64, 0x64, 0x64);
const QString kPauseCaption = QStringLiteral("暂停自动");
const QString kResumeCaption = QStringLiteral("自动浏览");

// The button bar's background: a soft sky-to-white band, stretched over the bar.
QImage ButtonBarPicture() {
    return GradientPicture::Vertical(
        {256, 48},
        {{0, QColor(0xC8, 0xE0, 0xF8)}, {0.5, Qt::white}, {1, QColor(0xA6, 0xCA, 0xF0)}});
}

QPushButton* MakeButton(QWidget* bar, const QString& caption, int left, int width) {
    auto* button = new QPushButton(caption, bar);
    button->setGeometry(left, 11, width, 29);
    // Enter on the focused button runs its action, as space does.
    button->setAutoDefault(true);
    return button;
}

// The remainder the auto-browse step moves on by; a divisor of 0 is a failure
// the step reports itself.
int32_t Remainder(int32_t dividend, int32_t divisor) {
    if (divisor == 0) throw std::domain_error("Division by zero");
    return divisor == -1 ? 0 : dividend % divisor;
}

// The countdown for a character's 秒数. An absurd 秒数 is held at the
// longest countdown the timer has instead of wrapping round to a short one;
// a negative one stays negative, which the timer never fires.
int IntervalOf(int32_t seconds) {
    return static_cast<int>(std::clamp<int64_t>(
        int64_t{seconds} * 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TFormerge::TFormerge(QWidget* owner) : TForm(owner) {
    setWindowTitle(QStringLiteral("识字 1.0"));
    resize(1020, 740);
    SetWindowState(TWindowState::wsMaximized);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowFrame);
    setPalette(palette);
    setAutoFillBackground(true);
    CreateControls();
    ConnectHandlers();
    SetActiveControl(BitBtn9);
}

void TFormerge::CreateControls() {
    CreateButtonBar();
    CreateStage();
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(35000);
}

void TFormerge::CreateButtonBar() {
    Panel1 = new TPanel(this);
    Panel1->setGeometry(11, 659, 1003, 48);
    Panel1->setFont(Fonts::Song(15));
    Image1 = new TImage(Panel1);
    Image1->setGeometry(Panel1->contentsRect());
    Image1->SetStretch(true);
    Image1->SetPicture(ButtonBarPicture());
    // Created back to front: a later button covers an earlier one at the same
    // place, and the covered ones stay reachable by the keyboard.
    BitBtn2 = MakeButton(Panel1, QStringLiteral("停止1"), 726, 75);
    BitBtn4 = MakeButton(Panel1, QStringLiteral("显示名称列表"), 24, 105);
    BitBtn1 = MakeButton(Panel1, QStringLiteral("上一个1"), 375, 75);
    BitBtn5 = MakeButton(Panel1, QStringLiteral("下一个1"), 550, 75);
    BitBtn6 = MakeButton(Panel1, QStringLiteral("重复"), 199, 75);
    BitBtn7 = MakeButton(Panel1, QStringLiteral("退出"), 902, 75);
    BitBtn8 = MakeButton(Panel1, QStringLiteral("停止"), 726, 75);
    BitBtn9 = MakeButton(Panel1, QStringLiteral("下一个"), 550, 75);
    BitBtn10 = MakeButton(Panel1, QStringLiteral("上一个"), 375, 77);
    BitBtn11 = MakeButton(Panel1, QStringLiteral("高级设置"), 197, 77);
    BitBtn13 = MakeButton(Panel1, kPauseCaption, 726, 75);
}

void TFormerge::CreateStage() {
    Panel2 = new TPanel(this);
    Panel2->setGeometry(10, 3, 1006, 654);
    Panel2->SetColor(Qt::white);
    Panel2->SetBevel(TPanel::Bevel::Raised, TPanel::Bevel::Lowered, 5);
    ShockwaveFlash1 = new TShockwaveFlash(Panel2);
    ShockwaveFlash1->setGeometry(Panel2->contentsRect());
    ShockwaveFlash1->setCursor(Qt::PointingHandCursor);
    BitBtn3 =
        new QPushButton(QStringLiteral("单击屏幕空白处或者双击[名称列表]中的汉字开始学习"), Panel2);
    BitBtn3->setGeometry(9, 10, 397, 37);
    BitBtn3->setFont(Fonts::Song(15));
    QPalette blueText = BitBtn3->palette();
    blueText.setColor(QPalette::ButtonText, Qt::blue);
    BitBtn3->setPalette(blueText);
    CreateCharacterList();
}

void TFormerge::CreateCharacterList() {
    DBGrid1 = new TDBGrid(Panel2);
    DBGrid1->setGeometry(11, 219, 150, 425);
    DBGrid1->hide();
    DBGrid1->setToolTip(QStringLiteral("双击表中的字进行播放"));
    DBGrid1->setFont(Fonts::Song(15));
    DBGrid1->horizontalHeader()->setFont(Fonts::Song(13));
    // 序号 is one pixel wider than the design's 29: three digits of the Song
    // face need 30 with the cell margins.
    DBGrid1->SetColumns(
        {{QStringLiteral("序号"), 30}, {QStringLiteral("名称"), 29}, {QStringLiteral("年级"), 28}});
    // The hidden instance made at start-up comes before the data module; it
    // is never shown, so it needs no binding.
    if (DataModule6) DBGrid1->SetDataSource(DataModule6->DataSource1);
}

void TFormerge::ConnectHandlers() {
    OnShow = [this] { FormShow(this); };
    OnResize = [this] { FormResize(this); };
    OnClose = [this](TCloseAction& action) { FormClose(this, action); };
    ShockwaveFlash1->OnEnter = [this] { ShockwaveFlash1Enter(ShockwaveFlash1); };
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(DBGrid1); };
    Timer1->OnTimer = [this] { Timer1Timer(Timer1); };
    ConnectButton(BitBtn2, &TFormerge::BitBtn2Click);
    ConnectButton(BitBtn4, &TFormerge::BitBtn4Click);
    ConnectButton(BitBtn1, &TFormerge::BitBtn1Click);
    ConnectButton(BitBtn5, &TFormerge::BitBtn5Click);
    ConnectButton(BitBtn7, &TFormerge::BitBtn7Click);
    ConnectButton(BitBtn8, &TFormerge::BitBtn8Click);
    ConnectButton(BitBtn9, &TFormerge::BitBtn9Click);
    ConnectButton(BitBtn10, &TFormerge::BitBtn10Click);
    ConnectButton(BitBtn11, &TFormerge::BitBtn11Click);
    ConnectButton(BitBtn13, &TFormerge::BitBtn13Click);
}

void TFormerge::ConnectButton(QPushButton* button, void (TFormerge::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this,
            Guarded([this, button, handler] { (this->*handler)(button); }));
}

void TFormerge::FormShow(QObject*) {
    BitBtn2->setEnabled(false);
    ApplyConnectionString(*DataModule6->ADOQuery1);
    ApplyConnectionString(*DataModule6->ADOQuery2);
    ApplyConnectionString(*DataModule6->ADOQuery3);
    Requery(*DataModule6->ADOQuery2, query::kSettingsRow);
    Requery(*DataModule6->ADOQuery3, query::kEveryCharacter);
    ChooseLearningSet();
    ShockwaveFlash1Enter(this);
}

void TFormerge::ChooseLearningSet() {
    // Any other range (7 with no selection, 8 or more) keeps the learning set
    // as it was: same text, same open state, same record.
    if (RangeLevel <= 6)
        Requery(*DataModule6->ADOQuery1, query::GradeInEffect(RangeLevel));
    else if (RangeLevel == 7 && SelectedCount > 0)
        Requery(*DataModule6->ADOQuery1, query::kSelected);
}

void TFormerge::ShockwaveFlash1Enter(QObject*) {
    const QString temporaryMovie = ProgramFiles::TemporaryMovie();
    const QString movie = CurrentMovie();
    UnscrambleFile(QFile::encodeName(movie).constData(), installation::MovieKey,
                   QFile::encodeName(temporaryMovie).constData());
    ShockwaveFlash1->SetMovie(movie);
    ShockwaveFlash1->Play();
    BitBtn3->hide();
    BitBtn2->setEnabled(true);
    BitBtn4->setEnabled(true);
    if (AutoBrowse == 1) StartAutoBrowseCountdown();
}

QString TFormerge::CurrentMovie() const {
    // A name that could lead out of the data folder stands for no file at
    // all: the transform reports it as it reports a missing movie, and the
    // player is given nothing to load.
    const QString name = CurrentFileName();
    return IsPlainMovieName(name) ? ProgramFiles::CharacterMovie(name) : QString();
}

QString TFormerge::CurrentFileName() const {
    // A closed learning set has no current record, so its name reads as
    // empty text. This is also what a set gives that was never opened (a
    // stored range of 8 or more right after start): no movie, no crash.
    TADOQuery& learning = *DataModule6->ADOQuery1;
    return learning.Active() ? learning.FieldByName(QStringLiteral("文件名"))->AsString()
                             : QString();
}

void TFormerge::StartAutoBrowseCountdown() {
    SecondsPerCharacter = DataModule6->ADOQuery1->FieldByName(QStringLiteral("秒数"))->AsInteger();
    Timer1->SetInterval(IntervalOf(SecondsPerCharacter));
    Timer1->SetEnabled(true);
}

void TFormerge::BitBtn2Click(QObject* Sender) {
    BitBtn8Click(Sender);
}

void TFormerge::BitBtn8Click(QObject*) {
    ShockwaveFlash1->SetMovie(QStringLiteral("NULL"));
    ShockwaveFlash1->Play();
    BitBtn3->show();
    BitBtn2->setEnabled(false);
}

void TFormerge::BitBtn5Click(QObject*) {
    TADOQuery& learning = *DataModule6->ADOQuery1;
    learning.Next();
    if (learning.Eof()) learning.First();
    ShockwaveFlash1Enter(this);
}

void TFormerge::BitBtn9Click(QObject* Sender) {
    BitBtn8Click(Sender);
    BitBtn5Click(Sender);
}

void TFormerge::BitBtn1Click(QObject* Sender) {
    BitBtn10Click(Sender);
}

void TFormerge::BitBtn10Click(QObject* Sender) {
    BitBtn8Click(Sender);
    TADOQuery& learning = *DataModule6->ADOQuery1;
    learning.Prior();
    if (learning.Bof()) learning.Last();
    ShockwaveFlash1Enter(this);
}

void TFormerge::Timer1Timer(QObject*) {
    // The one handler of the program that catches: whatever goes wrong in the
    // step is taken for a bad repeat count, and the timer stays on so that the
    // next firing tries again.
    try {
        AutoBrowseStep();
    } catch (...) {
        Desktop::MessageBeep(0);
        MessageBoxes::ShowMessage(QStringLiteral("复读次数不能为0，请重新设置复读次数"));
    }
}

void TFormerge::AutoBrowseStep() {
    ++TickCounter;
    if (Remainder(TickCounter, RepeatCount) != 0) {
        BitBtn8Click(this);
        ShockwaveFlash1Enter(this);
    } else {
        BitBtn8Click(this);
        BitBtn5Click(this);
    }
}

void TFormerge::BitBtn13Click(QObject*) {
    // A firing already queued runs before the toggle takes effect.
    Desktop::ProcessMessages();
    if (BitBtn13->text() == kPauseCaption)
        PauseAutoBrowse();
    else
        ResumeAutoBrowse();
}

void TFormerge::PauseAutoBrowse() {
    AutoBrowse = 0;
    BitBtn13->setText(kResumeCaption);
    Timer1->SetEnabled(false);
}

void TFormerge::ResumeAutoBrowse() {
    AutoBrowse = 1;
    BitBtn13->setText(kPauseCaption);
    BitBtn8Click(this);
    ShockwaveFlash1Enter(this);
}

void TFormerge::BitBtn4Click(QObject*) {
    if (DBGrid1->isHidden()) {
        DBGrid1->show();
        BitBtn4->setText(QStringLiteral("隐藏汉字列表"));
    } else {
        DBGrid1->hide();
        BitBtn4->setText(QStringLiteral("显示汉字列表"));
    }
}

void TFormerge::DBGrid1DblClick(QObject* Sender) {
    BitBtn8Click(Sender);
    ShockwaveFlash1Enter(Sender);
}

void TFormerge::FormResize(QObject*) {
    // Clearing first takes the focus from the player, so that it gains it
    // anew and its OnEnter plays the current character from the beginning.
    SetActiveControl(nullptr);
    SetActiveControl(ShockwaveFlash1);
}

void TFormerge::BitBtn11Click(QObject*) {
    DBGrid1->show();
    OpenModalWindow(Form4, this);
}

void TFormerge::BitBtn7Click(QObject*) {
    // The window closes on the next turn of its modal loop; the intro movie
    // starts on the start screen meanwhile.
    Formerge->Close();
    Form1->ShockwaveFlash1->SetMovie(ProgramFiles::IntroMovie());
    Form1->ShockwaveFlash1->Play();
}

void TFormerge::FormClose(QObject* Sender, TCloseAction&) {
    BitBtn7Click(Sender);
}
