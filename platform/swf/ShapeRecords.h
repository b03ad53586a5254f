#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/swf/Geometry.h"

namespace swf {

namespace avm1 {
class BitmapSurface;
}

enum class FillKind : uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalGradient = 0x13,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    HardRepeatingBitmap = 0x42,
    HardClippedBitmap = 0x43,
};

enum class SpreadMode : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
enum class InterpolationMode : uint8_t { Rgb = 0, LinearRgb = 1 };
enum class CapStyle : uint8_t { Round = 0, None = 1, Square = 2 };
enum class JoinStyle : uint8_t { Round = 0, Bevel = 1, Miter = 2 };

struct GradientStop {
    uint8_t ratio = 0;
    Rgba color;
    bool operator==(const GradientStop&) const = default;
};

struct Gradient {
    Matrix matrix;
    SpreadMode spread = SpreadMode::Pad;
    InterpolationMode interpolation = InterpolationMode::Rgb;
    std::vector<GradientStop> stops;
    double focalPoint = 0;  // 8.8 fixed, -1..1; focal gradients only
    bool operator==(const Gradient&) const = default;
};

struct FillStyle {
    FillKind kind = FillKind::Solid;
    Rgba color;         // solid
    Gradient gradient;  // gradients
    uint16_t bitmapId = 0;
    Matrix bitmapMatrix;
    // A script's BitmapData (beginBitmapFill) in place of bitmapId.
    std::shared_ptr<const avm1::BitmapSurface> surface;
    bool operator==(const FillStyle&) const = default;
};

struct LineStyle {
    uint16_t width = 20;
    Rgba color;
    // The rest is read and written only in DefineShape4 (LINESTYLE2).
    CapStyle startCap = CapStyle::Round;
    CapStyle endCap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    double miterLimit = 3;  // 8.8 fixed, miter joins only
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    std::optional<FillStyle> fill;
    bool operator==(const LineStyle&) const = default;
};

struct ShapeStyles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const ShapeStyles&) const = default;
};

// Style indices are 1-based into the current style arrays; 0 means none.
struct StyleChange {
    std::optional<std::pair<int32_t, int32_t>> moveTo;  // absolute, from the shape origin
    std::optional<uint32_t> fill0;
    std::optional<uint32_t> fill1;
    std::optional<uint32_t> line;
    std::optional<ShapeStyles> newStyles;
    bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
    int32_t dx = 0;
    int32_t dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

struct CurvedEdge {
    int32_t controlDx = 0;
    int32_t controlDy = 0;
    int32_t anchorDx = 0;
    int32_t anchorDy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

struct DefineShape {
    uint8_t version = 1;  // 1..4
    uint16_t id = 0;
    Rect bounds;
    Rect edgeBounds;  // version 4
    bool usesFillWindingRule = false;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    ShapeStyles styles;
    std::vector<ShapeRecord> records;
    bool operator==(const DefineShape&) const = default;
};

// A morph fill is the pair of fills at ratio 0 and ratio 65535; both carry
// the same kind and the same number of gradient stops.
struct MorphFillStyle {
    FillStyle start;
    FillStyle end;
    bool operator==(const MorphFillStyle&) const = default;
};

struct MorphLineStyle {
    LineStyle start;  // the LINESTYLE2 fields are taken from start
    LineStyle end;
    bool operator==(const MorphLineStyle&) const = default;
};

struct DefineMorphShape {
    uint8_t version = 1;  // 1..2
    uint16_t id = 0;
    Rect startBounds;
    Rect endBounds;
    Rect startEdgeBounds;  // version 2
    Rect endEdgeBounds;    // version 2
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    std::vector<ShapeRecord> startRecords;
    std::vector<ShapeRecord> endRecords;  // edges and moves only
    bool operator==(const DefineMorphShape&) const = default;
};

}  // namespace swf
