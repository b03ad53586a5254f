/*
 * Builds the start window in code and, when it is shown, prepares the run: settings are read, the
 * run is counted, the movie starts, the display mode is switched and the banner is loaded. The
 * buttons then lead to the learning window, the exit, the help file and the website. The form is
 * created before DataModule6, so its constructor must not use the data module; FormShow does, and
 * so must not run until all the objects exist.
 */
#include "app/Unit1.h"

#include "app/DisplayModeGuard.h"
#include "app/ProgramFiles.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GradientPicture.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"
#include "player/Uniterge.h"

TForm1* Form1 = nullptr;

namespace {

const QColor kGradientActiveCaption(0xB9, 0xD1, 0xEA);
const QColor kBtnFace(0xF0, 0xF0, 0xF0);

// Drawn at 64 × 256 whatever the panel's size; MakeFillingImage stretches it to fit.
QImage VerticalGradient(const QColor& top, const QColor& bottom) {
    return GradientPicture::Vertical({64, 256}, {{0, top}, {1, bottom}});
}

TPanel* MakePanel(QWidget* parent, QRect place, const QColor* colour = nullptr) {
    auto* panel = new TPanel(parent);
    panel->setGeometry(place);
    if (colour) panel->SetColor(*colour);
    return panel;
}

TImage* MakeFillingImage(TPanel* panel, const QImage& picture) {
    auto* image = new TImage(panel);
    image->setGeometry(panel->contentsRect());
    image->SetStretch(true);
    image->SetPicture(picture);
    return image;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setFont(Fonts::Song(15));
    return button;
}

}  // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
    setWindowTitle(QStringLiteral("启动界面"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(639, 432);
    SetCentered(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBtnFace);
    setPalette(palette);
    setAutoFillBackground(true);
    CreateControls();
    ConnectHandlers();
}

void TForm1::CreateControls() {
    const QImage deepBlueToWhite = VerticalGradient(QColor(0x0A, 0x24, 0x6A), Qt::white);
    const QImage lightBlueToWhite = VerticalGradient(QColor(0xA6, 0xCA, 0xF0), Qt::white);
    // Back to front: the banner strip, created last, covers the top of the movie panel.
    Panel2 = MakePanel(this, {446, -1, 200, 351}, &kGradientActiveCaption);
    // The image fills its panel, so it is made before the buttons there; a later sibling lies on
    // top and would cover them.
    Image2 = MakeFillingImage(Panel2, deepBlueToWhite);
    BitBtn3 = MakeButton(Panel2, QStringLiteral("使用帮助"), {65, 91, 85, 30});
    BitBtn4 = MakeButton(Panel2, QStringLiteral("官方网站"), {65, 249, 85, 30});
    // The lower panels reach to 465 in a window 432 high, so only their top 82 rows show.
    Panel3 = MakePanel(this, {0, 350, 342, 115});
    Image3 = MakeFillingImage(Panel3, lightBlueToWhite);
    Panel4 = MakePanel(this, {342, 350, 300, 115});
    Image4 = MakeFillingImage(Panel4, lightBlueToWhite);
    BitBtn1 = MakeButton(Panel4, QStringLiteral("开始学习"), {32, 27, 102, 30});
    BitBtn2 = MakeButton(Panel4, QStringLiteral("退出"), {191, 27, 58, 30});
    Panel1 = MakePanel(this, {-1, 12, 450, 338}, &kGradientActiveCaption);
    ShockwaveFlash1 = new TShockwaveFlash(Panel1);
    ShockwaveFlash1->setGeometry(Panel1->contentsRect());
    // Ends at row 25 while Panel1 starts at row 12, so 14 rows of the movie panel lie beneath it.
    Panel5 = MakePanel(this, {-1, -1, 450, 27}, &kGradientActiveCaption);
    Image1 = new TImage(Panel5);
    Image1->setGeometry(Panel5->contentsRect());
    Image1->setCursor(Qt::PointingHandCursor);
    // Each call places its second control right after its first, so the pairs must be given in
    // chain order.
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, ShockwaveFlash1);
}

void TForm1::ConnectHandlers() {
    OnShow = [this] { FormShow(this); };
    OnResize = [this] { FormResize(this); };
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(BitBtn1); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(BitBtn2); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(BitBtn3); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(BitBtn4); }));
    Image1->OnClick = [this] { Image1Click(Image1); };
}

void TForm1::FormShow(QObject*) {
    TADOQuery& settings = *DataModule6->ADOQuery2;
    ApplyConnectionString(settings);
    // Opened first, since SwitchDisplayMode later edits this row through the same query.
    Requery(settings, query::kSettingsRow);
    LoadWorkingSettings();
    CountRun();
    LoadIntroMovie();
    // May run the event loop for up to three seconds while it waits for the new size, so other
    // events can be handled before the banner is loaded.
    SwitchDisplayMode();
    LoadBanner();
}

// A selected count of 0 forces the range to 1: a stored level of 3 becomes 1 when the count is 0,
// but stays 3 when it is 5.
void TForm1::LoadWorkingSettings() {
    SelectedCount = ReadSetting(QStringLiteral("选定错"));
    RangeLevel = ReadSetting(QStringLiteral("年级档"));
    RepeatCount = ReadSetting(QStringLiteral("复读次数"));
    // Only the working setting changes: the row keeps its range code.
    if (SelectedCount == 0) RangeLevel = 1;
}

// Runs from FormShow, so the stored number rises at each showing of the form: 41 becomes 42.
void TForm1::CountRun() {
    const int32_t runs = ReadSetting(QStringLiteral("次数"));
    StoreSetting(QStringLiteral("次数"), runs + 1);
}

void TForm1::LoadIntroMovie() {
    ShockwaveFlash1->SetMovie(ProgramFiles::IntroMovie());
    ShockwaveFlash1->Play();
}

void TForm1::LoadBanner() {
    Image1->LoadFromFile(ProgramFiles::Banner());
}

void TForm1::FormResize(QObject*) {
    // Clearing first makes the player gain the focus anew, even when it had it.
    SetActiveControl(nullptr);
    SetActiveControl(ShockwaveFlash1);
}

void TForm1::BitBtn1Click(QObject*) {
    // Takes the intro out of the player before the learning window opens. Only LoadIntroMovie,
    // called from FormShow, loads it again.
    ShockwaveFlash1->SetMovie(QStringLiteral("NULL"));
    ShockwaveFlash1->Play();
    OpenModalWindow(Formerge, this);
}

void TForm1::BitBtn2Click(QObject*) {
    // Comes before the close because it reads the recorded mode through DataModule6, which is
    // freed once the message loop has ended.
    RestoreDisplayMode();
    Form1->Close();
}

void TForm1::BitBtn3Click(QObject*) {
    Desktop::ShellOpen(ProgramFiles::HelpFile());
}

void TForm1::BitBtn4Click(QObject*) {
    Desktop::ShellOpen(QString::fromUtf8(installation::WebsiteAddress));
}

void TForm1::Image1Click(QObject*) {
    Desktop::ShellOpen(QString::fromUtf8(installation::BannerAddress));
}
