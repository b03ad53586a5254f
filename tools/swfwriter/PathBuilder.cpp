/*
 * Turns absolute drawing calls into shape records whose edges hold differences between points. The
 * pen (x_, y_) remembers where the last move or edge ended, so the next edge can be stored
 * relative to it. Style setters fill pending_; a move joins that record, and an edge sends it out
 * first, so set styles before the edges they are for. Points also widen box_ for bounds().
 */
#include "tools/swfwriter/PathBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace swf {

namespace {
constexpr int32_t kMaxDelta = 65535;  // 17 signed bits
}

// Created on first use, so setters called in a row change one record, and the last value set for a
// field wins.
StyleChange& PathBuilder::pending() {
    if (!pending_) pending_.emplace();
    return *pending_;
}

void PathBuilder::flush() {
    if (pending_) records_.emplace_back(*pending_);
    pending_.reset();
}

void PathBuilder::include(int32_t x, int32_t y) {
    // The first point replaces the initial box, which holds no drawn point.
    if (!any_) box_ = {x, x, y, y};
    any_ = true;
    box_ = {std::min(box_.xMin, x), std::max(box_.xMax, x), std::min(box_.yMin, y),
            std::max(box_.yMax, y)};
}

PathBuilder& PathBuilder::fill0(uint32_t index) {
    pending().fill0 = index;
    return *this;
}

PathBuilder& PathBuilder::fill1(uint32_t index) {
    pending().fill1 = index;
    return *this;
}

PathBuilder& PathBuilder::line(uint32_t index) {
    pending().line = index;
    return *this;
}

PathBuilder& PathBuilder::newStyles(ShapeStyles styles) {
    pending().newStyles = std::move(styles);
    return *this;
}

PathBuilder& PathBuilder::moveTo(int32_t x, int32_t y) {
    pending().moveTo = std::pair{x, y};
    // Sent out at once, so a style set after the move starts a new record.
    flush();
    x_ = x;
    y_ = y;
    include(x, y);
    return *this;
}

PathBuilder& PathBuilder::lineTo(int32_t x, int32_t y) {
    flush();
    int64_t dx = int64_t(x) - x_, dy = int64_t(y) - y_;
    // Rounds up to the number of parts needed: a dx of 100000 gives 165534 / 65535 = 2. A
    // zero-length line still gives one edge.
    int64_t parts = std::max<int64_t>(
        1, (std::max(std::llabs(dx), std::llabs(dy)) + kMaxDelta - 1) / kMaxDelta);
    int32_t sx = x_, sy = y_;
    for (int64_t i = 1; i <= parts; ++i) {
        // Split points are reckoned from the start, so rounding does not add up and the last one
        // lands on x, y: 100001 splits into 50000 and 50001.
        int32_t nx = static_cast<int32_t>(sx + dx * i / parts);
        int32_t ny = static_cast<int32_t>(sy + dy * i / parts);
        records_.emplace_back(StraightEdge{nx - x_, ny - y_});
        x_ = nx;
        y_ = ny;
    }
    include(x, y);
    return *this;
}

PathBuilder& PathBuilder::curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    flush();
    // The anchor is relative to the control point, not to the pen. Curves are not split;
    // ShapeEncoder refuses a delta beyond 17 bits.
    records_.emplace_back(CurvedEdge{cx - x_, cy - y_, x - cx, y - cy});
    x_ = x;
    y_ = y;
    // A curve stays inside the triangle of its ends and control point, so the box may be larger
    // than the curve but not smaller.
    include(cx, cy);
    include(x, y);
    return *this;
}

PathBuilder& PathBuilder::rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).lineTo(x, y);
}

std::vector<ShapeRecord> PathBuilder::records() const {
    // Styles still pending are added to the copy alone, so drawing can go on afterwards.
    std::vector<ShapeRecord> out = records_;
    if (pending_) out.emplace_back(*pending_);
    return out;
}

Rect PathBuilder::bounds(int32_t margin) const {
    return {box_.xMin - margin, box_.xMax + margin, box_.yMin - margin, box_.yMax + margin};
}

}  // namespace swf
