#include "platform/sound/StreamSync.h"

#include <algorithm>

namespace swf {

namespace {
constexpr double kAheadLimit = 2;  // frames the picture may lead the sound
}

void StreamSync::restart(uint64_t audioClock) {
    start_ = audioClock;
    ticks_ = 0;
    running_ = true;
}

int StreamSync::ticksDue(uint64_t audioClock) {
    if (!running_) return 1;
    double heard = audioClock > start_ ? double(audioClock - start_) / period_ : 0;
    double behind = heard - double(ticks_);
    int n = 1;
    if (behind > 1) n = std::min(static_cast<int>(behind), kMaxCatchUp);
    if (behind < -kAheadLimit) n = 0;
    ticks_ += static_cast<uint64_t>(n);
    return n;
}

}  // namespace swf
