#pragma once

#include <cstdint>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

struct FilterState;
class Vm;

// The area a filter's result covers when applied to part of a bitmap, as
// BitmapData.generateFilterRect answers it. The reference works on its own
// whole-pixel rectangles: the part is cut to the bitmap first, and an empty
// one stands at its "empty" corner, which filters still grow.
class FilterRect {
  public:
    struct Edges {
        int64_t xMin = 0;
        int64_t yMin = 0;
        int64_t xMax = 0;
        int64_t yMax = 0;
    };
    // Where the empty rectangle stands, on all four edges.
    static constexpr int64_t kEmpty = 0x7FFFFFF;

    // The part of a bitmap `width` by `height` that `rect` names, read as
    // the reference reads it: the corner as 32-bit integers, NaN and what
    // lies beyond them at the lowest; the size wrapping around 32 bits.
    // False when the rectangle lacks one of x, y, width or height of its own.
    static bool source(Vm& vm, const Value& rect, int width, int height, Edges& out);
    // What `filter` makes of `part` of a bitmap `width` by `height`.
    static Edges grow(const FilterState& filter, const Edges& part, int width, int height);
};

}  // namespace swf::avm1
