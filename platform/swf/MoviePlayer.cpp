#include "platform/swf/MoviePlayer.h"

#include <cmath>

#include "platform/swf/Limits.h"

namespace swf {

namespace {
constexpr std::ptrdiff_t kMaxUntakenSounds = 4096;

// The action stack holds what ActionPush left for ActionGotoFrame2.
struct StackValue {
    bool isText = false;
    std::string text;
    double number = 0;
};
}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<const Movie> movie) : movie_(std::move(movie)) {
    root_ = std::make_unique<Timeline>(*movie_, movie_->root(), budget_, 0, queue_);
    runQueue();
}

void MoviePlayer::tick() {
    root_->advance(queue_, loop_);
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
// the budget stops two frames that jump to each other forever.
void MoviePlayer::runQueue() {
    int budget = Limits::kMaxActionsPerTick;
    for (size_t i = 0; i < queue_.size() && budget > 0; ++i) {
        if (queue_[i].target) run(*queue_[i].target, *queue_[i].actions, budget);
    }
    queue_.clear();
    // Sounds nobody takes are dropped oldest first.
    auto& sounds = budget_.sounds;
    if (sounds.size() > kMaxUntakenSounds)
        sounds.erase(sounds.begin(), sounds.end() - kMaxUntakenSounds);
}

void MoviePlayer::run(Timeline& t, const DoAction& d, int& budget) {
    std::vector<StackValue> stack;
    for (const Action& a : d.actions) {
        if (--budget < 0) return;
        switch (static_cast<ActionCode>(a.code)) {
            case ActionCode::Play:
                t.setPlaying(true);
                break;
            case ActionCode::Stop:
                t.setPlaying(false);
                break;
            case ActionCode::NextFrame:
                t.gotoFrame(t.currentFrame() + 1, queue_);
                t.setPlaying(false);
                break;
            case ActionCode::PreviousFrame:
                if (t.currentFrame() > 0) t.gotoFrame(t.currentFrame() - 1, queue_);
                t.setPlaying(false);
                break;
            case ActionCode::GotoFrame:
                t.gotoFrame(a.frame, queue_);
                t.setPlaying(false);
                break;
            case ActionCode::GotoLabel:
                if (int64_t f = t.labelFrame(a.label); f >= 0) t.gotoFrame(f, queue_);
                t.setPlaying(false);
                break;
            case ActionCode::Push:
                for (const PushValue& v : a.values)
                    stack.push_back({v.type == 0, v.text, v.number});
                break;
            case ActionCode::GotoFrame2: {
                if (stack.empty()) break;
                StackValue v = stack.back();
                stack.pop_back();
                int64_t frame = -1;
                if (v.isText) {
                    frame = t.labelFrame(v.text);
                    if (frame < 0 && !v.text.empty() &&
                        v.text.find_first_not_of("0123456789") == std::string::npos)
                        frame = std::stoll(v.text.substr(0, 9)) - 1;
                } else if (std::isfinite(v.number) && v.number >= 1 && v.number < 1e9) {
                    frame = static_cast<int64_t>(v.number) - 1;
                }
                if (frame >= 0) t.gotoFrame(static_cast<uint32_t>(frame + a.frame), queue_);
                t.setPlaying(a.play);
                break;
            }
            default:
                break;  // everything else is beyond a simple animation
        }
    }
}

}  // namespace swf
