#include "platform/swf/ClipDrawing.h"

#include <algorithm>

#include "platform/swf/ShapeCompiler.h"

// GCC 12 with the sanitizers believes the optionals of a style change may be
// read uninitialised when a record is moved into the list; every record is
// built whole.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace swf {

namespace {
// A script that draws forever draws no more past this many records.
constexpr size_t kMaxRecords = 200'000;
}  // namespace

void ClipDrawing::changed() {
    compiled_.reset();
    ++version_;
}

void ClipDrawing::styleChange(std::optional<std::pair<int32_t, int32_t>> moveTo) {
    if (records_.size() >= kMaxRecords) return;
    StyleChange c;
    c.moveTo = moveTo.value_or(std::pair{x_, y_});
    c.fill0 = 0;
    c.fill1 = fill_;
    c.line = line_;
    records_.push_back(c);
    changed();
}

void ClipDrawing::lineStyle(std::optional<LineStyle> line) {
    if (line) styles_.lines.push_back(*line);
    line_ = line ? uint32_t(styles_.lines.size()) : 0;
    styleChange();
}

void ClipDrawing::lineFill(const FillStyle& fill) {
    if (!line_) return;
    LineStyle line = styles_.lines[line_ - 1];
    line.fill = fill;
    lineStyle(line);
}

void ClipDrawing::beginFill(const FillStyle& fill) {
    if (fill_) endFill();
    styles_.fills.push_back(fill);
    fill_ = uint32_t(styles_.fills.size());
    fillStart_ = {x_, y_};
    styleChange();
}

void ClipDrawing::endFill() {
    if (!fill_) return;
    if (std::pair{x_, y_} != fillStart_) lineTo(fillStart_.first, fillStart_.second);
    fill_ = 0;
    styleChange();
}

void ClipDrawing::moveTo(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    fillStart_ = {x, y};
    styleChange();
}

void ClipDrawing::lineTo(int32_t x, int32_t y) {
    if (records_.size() >= kMaxRecords) return;
    if (records_.empty()) styleChange();
    records_.push_back(StraightEdge{x - x_, y - y_});
    x_ = x;
    y_ = y;
    changed();
}

void ClipDrawing::curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    if (records_.size() >= kMaxRecords) return;
    if (records_.empty()) styleChange();
    records_.push_back(CurvedEdge{cx - x_, cy - y_, x - cx, y - cy});
    x_ = x;
    y_ = y;
    changed();
}

void ClipDrawing::clear() {
    styles_ = {};
    records_.clear();
    x_ = y_ = 0;
    fill_ = line_ = 0;
    changed();
}

const CompiledShape& ClipDrawing::shape() {
    if (!compiled_) compiled_ = ShapeCompiler::compile(styles_, records_);
    return *compiled_;
}

QRectF ClipDrawing::bounds() {
    if (empty()) return {};
    const CompiledShape& s = shape();
    if (s.parts.empty()) return {};
    double half = 0;
    for (const ShapePart& part : s.parts)
        if (part.stroke) half = std::max(half, part.line.width / 2.0);
    return s.bounds.adjusted(-half, -half, half, half);
}

}  // namespace swf
