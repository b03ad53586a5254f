#pragma once

#include <cstdint>

namespace swf {

// Keeps a timeline that streams sound in step with the sound heard. The
// frame timer asks how many frames to advance: one as a rule, several when
// the picture has fallen behind the sound (the frames between are entered
// but not drawn), none when it has run ahead and must wait for the sound.
// The audio clock counts the frames the output has taken from the mixer.
class StreamSync {
  public:
    static constexpr int kMaxCatchUp = 10;  // frames advanced at once at most

    explicit StreamSync(double framePeriod) : period_(framePeriod) {}

    // The stream begins now: the picture is at frame 0 of the sound.
    void restart(uint64_t audioClock);
    bool running() const { return running_; }
    void stop() { running_ = false; }
    // Frames to advance on this timer tick.
    int ticksDue(uint64_t audioClock);

  private:
    double period_;
    uint64_t start_ = 0;
    uint64_t ticks_ = 0;
    bool running_ = false;
};

}  // namespace swf
