#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/swf/TagRecords.h"

namespace swf {

// What happens on one frame of a timeline, in file order.
using FrameItem = std::variant<PlaceObject, RemoveObject, DoAction, StartSound, SoundStreamBlock>;

// A timeline as defined in the file: the root's or a sprite's.
struct TimelineDef {
    std::vector<std::vector<FrameItem>> frames;  // never empty once built
    std::map<std::string, uint32_t> labels;      // label -> 0-based frame
    std::optional<SoundStreamHead> streamHead;   // the first, when it streams sound
    // A sprite whose tags stop short of a closing ShowFrame and End plays
    // on to its last frame and stays there, as if still loading.
    bool loops = true;
};

}  // namespace swf
