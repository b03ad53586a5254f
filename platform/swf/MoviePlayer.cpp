#include "platform/swf/MoviePlayer.h"

#include <cmath>

#include "platform/swf/Limits.h"

namespace swf {

namespace {
constexpr std::ptrdiff_t kMaxUntakenSounds = 4096;
constexpr double kTwips = 20;
// Timers are looked at this many times a frame at most, however slow the movie.
constexpr double kTimerSteps = 100;
}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<const Movie> movie,
                         std::function<void(const QString&)> trace, const MovieWindow& window,
                         avm1::SocketOpener sockets)
    : movie_(std::move(movie)) {
    budget_.swfVersion = movie_->header().version;
    script_ = std::make_unique<ScriptHost>(movie_, budget_, queue_);
    script_->setSocketOpener(std::move(sockets));
    script_->vm().setTrace(std::move(trace));
    script_->setWindow(window.size, window.pixelRatio);
    // A player scaled for the display sees the screen in its own pixels, as
    // the reference does under the system's scaling.
    if (!window.screen.isEmpty() && window.pixelRatio > 0)
        script_->setScreen((QSizeF(window.screen) / window.pixelRatio).toSize());
    if (!window.scaleMode.isEmpty()) {
        avm1::Vm& vm = script_->vm();
        vm.set(vm.get(vm.global(), "Stage"), "scaleMode", window.scaleMode);
    }
    input_ = std::make_unique<PointerInput>(*script_, budget_, queue_);
    input_->setRunQueued([this] { runQueue(); });
    auto scriptForgets = budget_.destroyed;
    budget_.destroyed = [this, scriptForgets](const Timeline* t) {
        scriptForgets(t);
        input_->forget(t);
    };
    root_ = std::make_unique<Timeline>(*movie_, movie_->root(), budget_, 0, queue_);
    script_->setRoot(root_.get());
    input_->setRoot(root_.get());
    script_->setRootReplacer(
        [this](const Movie& movie, const TimelineDef& def) { return replaceRoot(movie, def); });
    script_->focus().setHighlight([this](avm1::Object* o) { input_->highlight(o); },
                                  [this] { runQueue(); });
    script_->focus().setLeaving([this](TextFieldState& f) { input_->fieldLeft(f); });
    runQueue();
    // What the first frame loaded arrives as that frame ends, as after any
    // other frame.
    runTimers();
}

// Movie time moves on by one frame at the movie's rate, whatever the wall
// clock does: getTimer and intervals read it. The clips there before the
// timelines move on hear enterFrame, children before their parents, and
// before the frame's actions; those the frame removes hear it no more.
void MoviePlayer::tick() {
    replaced_.clear();
    clock_ += 1000.0 / playRate();
    script_->vm().setClock(clock_);
    script_->vm().beginFrame();
    script_->collectGarbage();
    root_->queueEvent(ClipEvent::EnterFrame, "onEnterFrame", queue_);
    queue_.push_back({root_.get(), nullptr, {}, "onEnterFrame"});
    script_->loader().queueEnterFrame(queue_);
    size_t enterFrames = queue_.size();
    root_->advanceAll(queue_, loop_);
    for (size_t i = 0; i < enterFrames; ++i)
        if (queue_[i].target && queue_[i].target->detached()) queue_[i].target = nullptr;
    runQueue();
    runTimers();
}

// Timers fire through the time until the next frame, in the order they fall
// due: an interval shorter than a frame fires several times in it, and what
// each call queued (a clip it attached loading, say) runs before the next.
void MoviePlayer::runTimers() {
    double frame = 1000.0 / playRate();
    double step = std::max(1.0, frame / kTimerSteps);
    // What the timers of the frame before asked to load arrives now, as
    // this frame ends; what these ask for arrives as the next one ends.
    if (script_->loader().runHeld()) runQueue();
    script_->loader().hold(true);
    for (double at = clock_;; at = std::min(at + step, clock_ + frame)) {
        script_->vm().setClock(at);
        script_->vm().runTimers();
        runQueue();
        if (at >= clock_ + frame || script_->quitRequested()) break;
    }
    script_->loader().hold(false);
    script_->vm().setClock(clock_);
}

template <typename... Args>
void MoviePlayer::input(void (PointerInput::*f)(Args...), Args... args) {
    (input_.get()->*f)(args...);
    runQueue();
}

Timeline* MoviePlayer::replaceRoot(const Movie& movie, const TimelineDef& def) {
    root_->leave();
    replaced_.push_back(std::move(root_));
    root_ = std::make_unique<Timeline>(movie, def, budget_, 0, queue_);
    script_->setRoot(root_.get());
    input_->setRoot(root_.get());
    return root_.get();
}

void MoviePlayer::setWindow(const QSizeF& size, double pixelRatio) {
    script_->setWindow(size, pixelRatio);
    runQueue();
}

void MoviePlayer::mouseMove(double x, double y) {
    input(&PointerInput::move, QPointF(x * kTwips, y * kTwips));
}

void MoviePlayer::mouseDown() {
    input(&PointerInput::press);
}

void MoviePlayer::mouseUp() {
    input(&PointerInput::release);
}

void MoviePlayer::mouseWheel(int lines) {
    input(&PointerInput::wheel, lines);
}

void MoviePlayer::keyDown(int code, int ascii) {
    input(&PointerInput::keyDown, code, ascii);
}

void MoviePlayer::keyUp(int code, int ascii) {
    input(&PointerInput::keyUp, code, ascii);
}

void MoviePlayer::textInput(const QString& text) {
    input(&PointerInput::textInput, text);
}

void MoviePlayer::textControl(const QString& command) {
    input(&PointerInput::textControl, command);
}

void MoviePlayer::compose(const QString& text) {
    input(&PointerInput::compose, text);
}

void MoviePlayer::setClipboard(const QString& text) {
    input_->setClipboard(text);
}

void MoviePlayer::focusLost() {
    input(&PointerInput::focusLost);
}

bool MoviePlayer::interactiveAt(double x, double y) {
    return input_->activeAt(QPointF(x * kTwips, y * kTwips));
}

bool MoviePlayer::handCursorAt(double x, double y) {
    return input_->handAt(QPointF(x * kTwips, y * kTwips));
}

double MoviePlayer::soundVolume() const {
    return script_->movieVolume() / 100;
}

ChannelMixes MoviePlayer::soundMixes() const {
    return script_->soundMixes();
}

bool MoviePlayer::pointerHidden() const {
    return script_->input().mouseHidden;
}

std::vector<SoundEvent> MoviePlayer::takeSounds() {
    std::vector<SoundEvent> out;
    out.swap(budget_.sounds);
    return out;
}

void MoviePlayer::stoppedAt(uint32_t frame) {
    root_->gotoFrame(frame, queue_);
    root_->setPlaying(false);
    runQueue();
    root_->setPlaying(false);
}

// Actions may jump, and a jump queues the actions of the frame it reaches;
// the machine's action budget stops two frames that jump to each other.
// Clips taken off the list go once their unload handlers have run.
void MoviePlayer::runQueue() {
    for (size_t i = 0; !script_->quitRequested(); ++i) {
        runEarly();
        if (i >= queue_.size()) break;
        PendingActions p = queue_[i];
        script_->run(p);
    }
    queue_.clear();
    script_->syncTextFields();
    budget_.initActions.clear();
    budget_.initialize.clear();
    budget_.construct.clear();
    budget_.removed.clear();
    // Sounds nobody takes are dropped oldest first.
    auto& sounds = budget_.sounds;
    if (sounds.size() > kMaxUntakenSounds)
        sounds.erase(sounds.begin(), sounds.end() - kMaxUntakenSounds);
}

void MoviePlayer::runEarly() {
    for (auto* q : {&budget_.initActions, &budget_.initialize, &budget_.construct}) {
        for (size_t i = 0; i < q->size() && !script_->quitRequested(); ++i) {
            PendingActions p = (*q)[i];
            script_->run(p);
        }
        q->clear();
    }
}

}  // namespace swf
