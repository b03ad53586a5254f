#pragma once

#include <memory>
#include <vector>

#include "platform/swf/Movie.h"
#include "platform/swf/Timeline.h"

namespace swf {

// Plays a movie: the root timeline, its sprite instances and the frame
// actions a simple animation uses (stop, play, next and previous frame, go
// to a frame or a label, go to and play). Any other action is skipped.
// Created on the first frame, its actions run: the movie plays on load.
class MoviePlayer {
  public:
    explicit MoviePlayer(std::shared_ptr<const Movie> movie);

    // One frame at the movie's rate.
    void tick();
    void play() { root_->setPlaying(true); }
    void stop() { root_->setPlaying(false); }
    bool playing() const { return root_->playing(); }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // The menu's rewind, forward and back: go to the first, next or previous
    // frame and stop there.
    void rewind() { stoppedAt(0); }
    void forward() { stoppedAt(root_->currentFrame() + 1); }
    void back() { stoppedAt(root_->currentFrame() == 0 ? 0 : root_->currentFrame() - 1); }

    // The sounds met since the last call, in order: event sounds to start
    // and stream blocks. Whoever plays the movie's sound takes them after
    // each step; nobody taking them keeps them from piling up.
    std::vector<SoundEvent> takeSounds();

    uint32_t currentFrame() const { return root_->currentFrame(); }
    uint32_t frameCount() const { return root_->frameCount(); }
    const Timeline& root() const { return *root_; }
    const Movie& movie() const { return *movie_; }

  private:
    void stoppedAt(uint32_t frame);
    void runQueue();
    void run(Timeline& target, const DoAction& actions, int& budget);

    std::shared_ptr<const Movie> movie_;
    InstanceBudget budget_;
    std::vector<PendingActions> queue_;
    std::unique_ptr<Timeline> root_;
    bool loop_ = true;
};

}  // namespace swf
