#include "platform/flash/TShockwaveFlash.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/flash/MovieKeys.h"
#include "platform/flash/SoundOutput.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/MovieSound.h"
#include "platform/sound/StreamSync.h"
#include "platform/swf/Movie.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/SwfError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/UserProgramFolder.h"

TShockwaveFlash::TShockwaveFlash(QWidget* parent)
    : QWidget(parent), mixer_(std::make_unique<swf::Mixer>()) {
    // A click gives the focus from mousePressEvent, once it is known whether
    // the movie takes the click.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, Guarded([this] { NextFrame(); }));
}

// The output goes first: it pulls from the mixer.
TShockwaveFlash::~TShockwaveFlash() {
    output_.reset();
}

void TShockwaveFlash::SetMovie(const QString& path) {
    movie_ = path;
    // "NULL" and unreadable files leave the player empty without a word.
    loaded_ =
        path != QLatin1String("NULL") && QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    if (loaded_) ++loadCount_;
    Load(loaded_ ? path : QString());
    playing_ = loaded_ && playingOnLoad_;
    if (player_ && !playingOnLoad_) player_->stop();
    mixer_->setPaused(loaded_ && !playingOnLoad_);
    SyncTimer();
    // The movie is small: it is read here and its first frame painted with
    // the next paint, not after a frame period.
    update();
}

// A file that opens but is no movie, or is damaged before its first tag,
// leaves nothing to draw; a damaged later part is drawn as far as it goes.
void TShockwaveFlash::Load(const QString& path) {
    mixer_->stopAll();
    mixer_->setPaused(false);
    sound_.reset();
    sync_.reset();
    player_.reset();
    renderer_.reset();
    decoded_.reset();
    if (path.isEmpty()) return;
    try {
        decoded_ = swf::Movie::load(path.toStdString());
    } catch (const swf::SwfError&) {
        return;
    }
    QSize screenPixels;
    if (QScreen* s = screen()) screenPixels = (QSizeF(s->size()) * s->devicePixelRatio()).toSize();
    player_ = std::make_unique<swf::MoviePlayer>(
        decoded_, nullptr,
        swf::MovieWindow{QSizeF(size()), devicePixelRatioF(), scaleMode_, screenPixels});
    // What movies keep between runs lives in the user's own folder.
    player_->setStorageFolder(QDir(UserProgramFolder::Path()).filePath("movie-data"));
    player_->setLoop(loop_);
    renderer_ = std::make_unique<swf::MovieRenderer>(decoded_);
    renderer_->setHighQuality(quality_ != QLatin1String("Low"));
    rate_ = 0;
    FollowFrameRate();  // before the sound, whose pace it sets
    StartSound();
}

// The audio output is opened only for a movie with sound, so that silent
// movies never wait on the audio system.
void TShockwaveFlash::StartSound() {
    if (!decoded_->hasSound()) return;
    if (!output_) output_ = std::make_unique<SoundOutput>(*mixer_);
    sound_ = std::make_unique<swf::MovieSound>(decoded_, *mixer_);
    sync_ = std::make_unique<swf::StreamSync>(swf::Mixer::kRate / rate_);
    TakeSounds();
}

void TShockwaveFlash::TakeSounds() {
    if (!sound_) return;
    sound_->handle(player_->takeSounds());
    mixer_->setMovieVolume(player_->soundVolume());
    mixer_->setChannelMixes(player_->soundMixes());
    // The picture follows the sound heard once the root's stream is playing.
    const void* root = &player_->root();
    if (!sync_->running() && output_->Live() && mixer_->streamPlayed(root) > 0)
        sync_->restart(mixer_->clock() - mixer_->streamPlayed(root));
}

void TShockwaveFlash::Play() {
    playing_ = loaded_;
    mixer_->setPaused(false);
    if (player_) player_->play();
    SyncTimer();
}

void TShockwaveFlash::SetQuality(const QString& quality) {
    quality_ = quality;
    if (renderer_) renderer_->setHighQuality(quality_ != QLatin1String("Low"));
    update();
}

void TShockwaveFlash::SetLoop(bool loop) {
    loop_ = loop;
    if (player_) player_->setLoop(loop);
}

int TShockwaveFlash::CurrentFrame() const {
    return player_ ? static_cast<int>(player_->currentFrame()) : 0;
}

int TShockwaveFlash::FrameCount() const {
    return player_ ? static_cast<int>(player_->frameCount()) : 0;
}

void TShockwaveFlash::NextFrame() {
    if (!player_) return;
    int ticks = sync_ && output_->Live() ? sync_->ticksDue(mixer_->clock()) : 1;
    for (int i = 0; i < ticks && player_->playing(); ++i) {
        player_->tick();
        TakeSounds();
    }
    if (ticks == 0) return;  // ahead of the sound: this frame waits
    FollowFrameRate();
    playing_ = player_->playing();
    SyncTimer();
    update();
}

// A movie loaded into level 0 brings its own frame rate, which the timer
// and the sound's pace follow from then on.
void TShockwaveFlash::FollowFrameRate() {
    double rate = player_->playRate();
    if (rate == rate_) return;
    rate_ = rate;
    frameTimer_.setInterval(static_cast<int>(std::lround(1000.0 / rate)));
    if (sync_) sync_ = std::make_unique<swf::StreamSync>(swf::Mixer::kRate / rate);
}

// The timer runs only while a decoded movie plays.
void TShockwaveFlash::SyncTimer() {
    bool run = player_ && playing_ && player_->playing() && player_->frameCount() > 1;
    if (run && !frameTimer_.isActive()) frameTimer_.start();
    if (!run) frameTimer_.stop();
}

void TShockwaveFlash::Step(void (swf::MoviePlayer::*step)()) {
    if (!player_) return;
    (player_.get()->*step)();
    TakeSounds();
    FollowFrameRate();
    playing_ = player_->playing();
    SyncTimer();
    update();
}

void TShockwaveFlash::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A window coming back to the front gives the focus back to the control
    // that had it; that control does not become the focused one anew.
    const bool windowCameBack =
        event->reason() == Qt::ActiveWindowFocusReason && heldWhileInactive_;
    heldWhileInactive_ = false;
    if (!windowCameBack && !quietFocus_) Guard::Run(OnEnter);
}

void TShockwaveFlash::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    heldWhileInactive_ = event->reason() == Qt::ActiveWindowFocusReason;
    // The movie's own focus goes with the keyboard.
    if (player_) {
        player_->focusLost();
        AfterInput();
    }
}

void TShockwaveFlash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!player_) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    renderer_->render(painter, *player_, QRectF(rect()));
}

void TShockwaveFlash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!player_) return;
    player_->setWindow(QSizeF(size()), devicePixelRatioF());
    AfterInput();
}

void TShockwaveFlash::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_) return;
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
}

QMenu* TShockwaveFlash::CreateContextMenu() {
    auto* menu = new QMenu(this);
    bool has = player_ != nullptr;
    QAction* play = menu->addAction(QStringLiteral("Play"));
    play->setCheckable(true);
    play->setChecked(has && player_->playing());
    play->setEnabled(has);
    connect(play, &QAction::triggered, this, Guarded([this] {
                // Pausing from the menu holds the sound too; play resumes it.
                mixer_->setPaused(player_->playing());
                Step(player_->playing() ? &swf::MoviePlayer::stop : &swf::MoviePlayer::play);
            }));
    QAction* loop = menu->addAction(QStringLiteral("Loop"));
    loop->setCheckable(true);
    loop->setChecked(loop_);
    loop->setEnabled(has);
    connect(loop, &QAction::toggled, this, Guarded([this] { SetLoop(!loop_); }));
    menu->addSeparator();
    const std::pair<const char*, void (swf::MoviePlayer::*)()> steps[] = {
        {"Rewind", &swf::MoviePlayer::rewind},
        {"Forward", &swf::MoviePlayer::forward},
        {"Back", &swf::MoviePlayer::back}};
    for (const auto& [caption, step] : steps) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setEnabled(has);
        connect(a, &QAction::triggered, this, Guarded([this, step = step] { Step(step); }));
    }
    menu->addSeparator();
    AddQualityMenu(menu);
    AddSoundMenu(menu);
    return menu;
}

void TShockwaveFlash::AddSoundMenu(QMenu* menu) {
    QMenu* volume = menu->addMenu(QStringLiteral("Volume"));
    auto* group = new QActionGroup(volume);
    for (int percent : {25, 50, 75, 100}) {
        QAction* a = volume->addAction(QString::number(percent) + QLatin1Char('%'));
        a->setCheckable(true);
        a->setChecked(Volume() == percent);
        group->addAction(a);
        connect(a, &QAction::triggered, this, Guarded([this, percent] { SetVolume(percent); }));
    }
    QAction* mute = menu->addAction(QStringLiteral("Mute"));
    mute->setCheckable(true);
    mute->setChecked(Muted());
    connect(mute, &QAction::triggered, this, Guarded([this] { SetMuted(!Muted()); }));
}

void TShockwaveFlash::SetVolume(int percent) {
    mixer_->setVolume(std::clamp(percent, 0, 100) / 100.0);
}

int TShockwaveFlash::Volume() const {
    return static_cast<int>(std::lround(mixer_->volume() * 100));
}

void TShockwaveFlash::SetMuted(bool muted) {
    mixer_->setMuted(muted);
}

bool TShockwaveFlash::Muted() const {
    return mixer_->muted();
}

bool TShockwaveFlash::SoundLive() const {
    return output_ && output_->Live();
}

void TShockwaveFlash::AddQualityMenu(QMenu* menu) {
    QMenu* quality = menu->addMenu(QStringLiteral("Quality"));
    auto* group = new QActionGroup(quality);
    for (const char* level : {"Low", "Medium", "High"}) {
        QAction* a = quality->addAction(QString::fromLatin1(level));
        a->setCheckable(true);
        a->setChecked(quality_ == QLatin1String(level));
        group->addAction(a);
        connect(a, &QAction::triggered, this,
                Guarded([this, level] { SetQuality(QString::fromLatin1(level)); }));
    }
}

QPointF TShockwaveFlash::StagePoint(QPointF at) const {
    if (!player_) return at;
    return StagePoint(at, player_->stageToWindow(QRectF(rect())));
}

QPointF TShockwaveFlash::StagePoint(QPointF at, const QTransform& shown) {
    bool invertible = false;
    QTransform back = shown.inverted(&invertible);
    return invertible ? back.map(at) / 20 : QPointF();
}

// The pointer goes to the movie with how large the stage is shown now, in
// device pixels: positions in clips are read on the screen's pixels.
QPointF TShockwaveFlash::PointerOnStage(QPointF at) {
    if (!player_) return StagePoint(at);
    player_->setWindow(QSizeF(size()), devicePixelRatioF());
    return StagePoint(at);
}

bool TShockwaveFlash::MovieTakesClickAt(QPointF at) const {
    if (!player_) return false;
    QPointF p = StagePoint(at);
    return player_->interactiveAt(p.x(), p.y());
}

void TShockwaveFlash::mousePressEvent(QMouseEvent* event) {
    bool taken = event->button() == Qt::LeftButton && MovieTakesClickAt(event->position());
    if (!hasFocus()) {
        quietFocus_ = taken;
        setFocus(Qt::MouseFocusReason);
        quietFocus_ = false;
    }
    if (event->button() != Qt::LeftButton || !player_) return;
    QPointF p = PointerOnStage(event->position());
    player_->mouseMove(p.x(), p.y());
    player_->mouseDown();
    AfterInput();
}

void TShockwaveFlash::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !player_) return;
    QPointF p = PointerOnStage(event->position());
    player_->mouseMove(p.x(), p.y());
    player_->mouseUp();
    AfterInput();
}

void TShockwaveFlash::mouseMoveEvent(QMouseEvent* event) {
    if (!player_) return;
    QPointF p = PointerOnStage(event->position());
    player_->mouseMove(p.x(), p.y());
    ShowPointer(event->position());
    AfterInput();
}

// Keys go on to the movie and then on to the window as before, so that the
// window's own keys keep working over the player.
void TShockwaveFlash::keyPressEvent(QKeyEvent* event) {
    auto [code, ascii] = MovieKeys::codeOf(*event);
    if (player_ && code) player_->keyDown(code, ascii);
    // What the key types or edits goes to the movie's focused field.
    if (player_) {
        QString command = MovieKeys::editCommand(*event);
        if (command == QLatin1String("Paste"))
            player_->setClipboard(QGuiApplication::clipboard()->text());
        if (!command.isEmpty())
            player_->textControl(command);
        else if (QString text = MovieKeys::typed(*event); !text.isEmpty())
            player_->textInput(text);
    }
    if (player_) AfterInput();
    QWidget::keyPressEvent(event);
}

void TShockwaveFlash::keyReleaseEvent(QKeyEvent* event) {
    auto [code, ascii] = MovieKeys::codeOf(*event);
    if (player_ && code && !event->isAutoRepeat()) {
        player_->keyUp(code, ascii);
        AfterInput();
    }
    QWidget::keyReleaseEvent(event);
}

// What input started has run; its sounds, its jumps and its pictures show.
void TShockwaveFlash::AfterInput() {
    TakeSounds();
    playing_ = player_->playing();
    SyncTimer();
    update();
}

void TShockwaveFlash::ShowPointer(QPointF at) {
    if (!ownerCursor_) ownerCursor_ = cursor();
    if (player_->pointerHidden())
        setCursor(Qt::BlankCursor);
    else if (QPointF p = StagePoint(at); player_->handCursorAt(p.x(), p.y()))
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(*ownerCursor_);
}
