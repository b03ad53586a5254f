#pragma once

#include <QRectF>
#include <optional>
#include <vector>

#include "platform/swf/CompiledShape.h"
#include "platform/swf/ShapeRecords.h"

namespace swf {

// What script draws into a clip (lineStyle, beginFill, moveTo, lineTo,
// curveTo, endFill, clear), kept as shape records and compiled when drawn.
// Coordinates are twips in the clip's space; it shows beneath the clip's
// children.
class ClipDrawing {
  public:
    // No line from here on when `line` is empty.
    void lineStyle(std::optional<LineStyle> line);
    // Paints the current line with `fill` (lineGradientStyle); nothing
    // without a line. The next lineStyle paints in its colour again.
    void lineFill(const FillStyle& fill);
    void beginFill(const FillStyle& fill);
    // Closes the fill back to where it began.
    void endFill();
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
    void clear();

    bool empty() const { return records_.empty(); }
    const CompiledShape& shape();
    // The box of what is drawn, lines' widths included; null when empty.
    QRectF bounds();
    // Counted by every change, so that pictures of it know when it moved on.
    uint64_t version() const { return version_; }

  private:
    void styleChange(std::optional<std::pair<int32_t, int32_t>> moveTo = std::nullopt);
    void changed();

    ShapeStyles styles_;
    std::vector<ShapeRecord> records_;
    int32_t x_ = 0, y_ = 0;
    uint32_t fill_ = 0, line_ = 0;  // 1-based into styles_; 0 none
    std::pair<int32_t, int32_t> fillStart_;
    std::optional<CompiledShape> compiled_;
    uint64_t version_ = 0;
};

}  // namespace swf
