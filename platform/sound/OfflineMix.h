#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Voice.h"
#include "platform/swf/Movie.h"

namespace swf {

// Plays a movie as fast as it goes and mixes its sound: each frame is
// entered, its sounds started, and one frame period of the mix taken, so
// picture and sound keep the exact step the frame rate gives.
class OfflineMix {
  public:
    static constexpr double kMaxSeconds = 600;

    // The first `seconds` of the movie's sound (at most kMaxSeconds), and
    // the problems met decoding it.
    static PcmFrames render(std::shared_ptr<const Movie> movie, double seconds,
                            std::vector<std::string>* problems = nullptr);
};

}  // namespace swf
