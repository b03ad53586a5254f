#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/swf/ShapeRecords.h"

namespace swf {

enum class FilterKind : uint8_t {
    DropShadow = 0,
    Blur = 1,
    Glow = 2,
    Bevel = 3,
    GradientGlow = 4,
    Convolution = 5,
    ColorMatrix = 6,
    GradientBevel = 7,
};

// One filter of a placement's list, read from its bytes. Distances and blur
// sizes are in stage pixels, the angle in radians.
struct FilterDef {
    FilterKind kind = FilterKind::Blur;
    // Shadow and glow: one colour. Bevel: highlight, then shadow. Gradient
    // glow and bevel: their gradient.
    std::vector<GradientStop> colors;
    double blurX = 0;
    double blurY = 0;
    double angle = 0;
    double distance = 0;
    double strength = 1;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true;  // false: the object itself is hidden
    bool onTop = false;           // bevels: drawn over the whole object
    int passes = 1;
    // Convolution.
    int columns = 0;
    int rows = 0;
    float divisor = 1;
    float bias = 0;
    std::vector<float> matrix;
    Rgba defaultColor;
    bool clamp = true;
    bool preserveAlpha = true;
    // Colour matrix: four rows of five, the fifth an offset in 0..255 units.
    std::array<float, 20> colorMatrix{};
    bool operator==(const FilterDef&) const = default;
};

// The filters of a placement, and a digest of their bytes that tells two
// lists apart for the picture cache.
struct FilterList {
    std::vector<FilterDef> filters;
    uint64_t digest = 0;
};

}  // namespace swf
