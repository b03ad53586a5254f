#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace swf::avm1 {

// A frame as script writes it, read the way the reference player reads it.
struct FrameNumber {
    // The frame number `text` spells (digits after an optional sign),
    // wrapped to 32 bits; none when it is not one (a label, "4.5", "NaN").
    static std::optional<int32_t> parse(const QString& text);
    // ifFrameLoaded on a movie that is all there: every frame number up to
    // one past the format's 16,000 frames counts as loaded, and so does what
    // is no frame number at all.
    static bool loaded(const QString& text);
};

}  // namespace swf::avm1
