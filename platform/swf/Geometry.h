#pragma once

#include <cstdint>

namespace swf {

// Lengths are in twips (1/20 px) throughout, as the file stores them.
struct Rect {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    bool operator==(const Rect&) const = default;
};

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty. The factors are 16.16 fixed in
// the file; every such value is exact in a double, so records round-trip.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    int32_t tx = 0;
    int32_t ty = 0;
    bool operator==(const Matrix&) const = default;
};

// Multipliers are 8.8 fixed (256 = 1.0); adds are in colour units.
struct ColorTransform {
    int16_t rMul = 256;
    int16_t gMul = 256;
    int16_t bMul = 256;
    int16_t aMul = 256;
    int16_t rAdd = 0;
    int16_t gAdd = 0;
    int16_t bAdd = 0;
    int16_t aAdd = 0;
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace swf
