#include "platform/swf/MoviePlayer.h"

#include "platform/swf/Limits.h"

namespace swf {

namespace {
constexpr std::ptrdiff_t kMaxUntakenSounds = 4096;
}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<const Movie> movie,
                         std::function<void(const QString&)> trace)
    : movie_(std::move(movie)) {
    script_ = std::make_unique<ScriptHost>(movie_, budget_, queue_);
    script_->vm().setTrace(std::move(trace));
    root_ = std::make_unique<Timeline>(*movie_, movie_->root(), budget_, 0, queue_);
    script_->setRoot(root_.get());
    runQueue();
    // What the first frame loaded arrives as that frame ends, as after any
    // other frame; script timers are not due before the clock moves.
    script_->vm().runTimers();
    runQueue();
}

// Movie time moves on by one frame at the movie's rate, whatever the wall
// clock does: getTimer and intervals read it.
void MoviePlayer::tick() {
    clock_ += 1000.0 / movie_->playRate();
    script_->vm().setClock(clock_);
    script_->vm().resetBudget();
    script_->collectGarbage();
    root_->advance(queue_, loop_);
    script_->enterFrame();
    runQueue();
    script_->vm().runTimers();
    runQueue();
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
void MoviePlayer::runQueue() {
    for (size_t i = 0; i < queue_.size() && !script_->quitRequested(); ++i) {
        if (queue_[i].target) script_->run(*queue_[i].target, *queue_[i].actions);
    }
    queue_.clear();
    // Sounds nobody takes are dropped oldest first.
    auto& sounds = budget_.sounds;
    if (sounds.size() > kMaxUntakenSounds)
        sounds.erase(sounds.begin(), sounds.end() - kMaxUntakenSounds);
}

}  // namespace swf
