#pragma once

#include <QPainterPath>
#include <vector>

#include "platform/swf/ShapeRecords.h"

namespace swf {

// One drawable layer of a shape: a filled area or a stroked line, in twips.
struct ShapePart {
    bool stroke = false;
    FillStyle fill;  // fills
    LineStyle line;  // strokes
    QPainterPath path;
};

// A shape's records turned into paths once, in drawing order: each style
// group's fills, then its lines.
struct CompiledShape {
    std::vector<ShapePart> parts;
    QRectF bounds;
};

}  // namespace swf
