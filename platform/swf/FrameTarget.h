#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace swf {

class Timeline;

// Where a goto lands, read from what script gave as the frame the way the
// reference player reads it: a frame number counts from 1 and wraps at 32
// bits, anything else is a label.
struct FrameTarget {
    // The 0-based frame `text` names on `t`, `bias` frames on, which may lie
    // past the end; none when it names no frame. Labels are tried before
    // numbers only when `labelsFirst`.
    static std::optional<int64_t> resolve(const Timeline& t, const QString& text, bool labelsFirst,
                                          int bias);
};

}  // namespace swf
