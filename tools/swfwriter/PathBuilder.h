#pragma once

#include <vector>

#include "platform/swf/ShapeRecords.h"

namespace swf {

// Draws shape records with absolute coordinates in twips, the way one draws
// on a canvas; the records store deltas. Style changes set before a move or
// an edge are merged into one style change record.
//   PathBuilder p;
//   p.fill1(1).moveTo(0, 0).lineTo(200, 0).curveTo(300, 100, 200, 200).lineTo(0, 0);
//   shape.records = p.records(); shape.bounds = p.bounds();
class PathBuilder {
  public:
    PathBuilder& fill0(uint32_t index);
    PathBuilder& fill1(uint32_t index);
    PathBuilder& line(uint32_t index);
    PathBuilder& newStyles(ShapeStyles styles);
    PathBuilder& moveTo(int32_t x, int32_t y);
    // Long edges are split so that every delta fits the format's 17 bits.
    PathBuilder& lineTo(int32_t x, int32_t y);
    PathBuilder& curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
    // A closed rectangle from (x, y), width w, height h.
    PathBuilder& rect(int32_t x, int32_t y, int32_t w, int32_t h);

    std::vector<ShapeRecord> records() const;
    // The box of every point and control point drawn, grown by margin on
    // each side (half the widest line, say).
    Rect bounds(int32_t margin = 0) const;

  private:
    StyleChange& pending();
    void flush();
    void include(int32_t x, int32_t y);

    std::vector<ShapeRecord> records_;
    std::optional<StyleChange> pending_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    bool any_ = false;
    Rect box_;
};

}  // namespace swf
