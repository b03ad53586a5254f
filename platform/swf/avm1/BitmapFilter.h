#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;

// The classes of flash.filters; Base is BitmapFilter itself.
enum class FilterClass : uint8_t {
    Base,
    DropShadow,
    Blur,
    Glow,
    Bevel,
    GradientGlow,
    Convolution,
    ColorMatrix,
    GradientBevel,
    DisplacementMap,
};

// What one filter object holds, in the units the reference keeps: the angle
// in radians, alphas as bytes, colours as 24 bits. Each class reads only
// its own fields; the rest keep their defaults.
struct FilterState : HostData {
    // The reference keeps as many gradient stops as this, whatever a
    // colours array holds.
    static constexpr int kMaxStops = 16;
    // A convolution matrix may be longer than its columns times rows, up
    // to this.
    static constexpr int kMaxMatrixLength = 65536;
    static constexpr int kMaxMatrixSide = 15;
    // 45 degrees as the reference writes it, a little short of pi / 4.
    static constexpr double kDefaultAngle = 0.785398163;

    FilterClass kind = FilterClass::Base;
    double distance = 4;
    double angle = kDefaultAngle;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
    QString type = QStringLiteral("inner");  // bevels: inner, outer or full
    // Shadow, glow, convolution and displacement colour; a bevel's highlight.
    uint32_t color = 0;
    uint8_t alpha = 255;
    // A bevel's shadow.
    uint32_t shadowColor = 0;
    uint8_t shadowAlpha = 255;
    // Gradient glow and bevel: `stops` of the arrays count; the rest keep
    // what they held, as the reference's do.
    int stops = 0;
    std::array<uint32_t, kMaxStops> colors{};
    std::array<uint8_t, kMaxStops> alphas{};
    std::array<uint8_t, kMaxStops> ratios{};
    std::array<double, 20> colorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    int matrixX = 0;
    int matrixY = 0;
    std::vector<double> matrix;
    double divisor = 1;
    double bias = 0;
    bool preserveAlpha = true;
    bool clamp = true;
    Value mapBitmap;  // the BitmapData object given, kept as it is
    int32_t mapX = 0;
    int32_t mapY = 0;
    int32_t componentX = 0;
    int32_t componentY = 0;
    double scaleX = 0;
    double scaleY = 0;
    QString mode = QStringLiteral("wrap");

    void references(std::vector<Object*>& out) const override {
        if (Object* o = mapBitmap.asObject()) out.push_back(o);
    }
};

// One property of a filter class, a getter and setter on its prototype.
struct FilterProperty {
    const char* name;
    Value (*get)(Vm& vm, const FilterState& f);
    void (*set)(Vm& vm, FilterState& f, const Value& v);
};

// A class of flash.filters: its properties in the order the prototype
// has them (for-in shows them newest first), the names its constructor's
// arguments set, in order, and its defaults.
struct FilterClassDef {
    const char* name = "";
    FilterClass kind = FilterClass::Base;
    std::vector<FilterProperty> properties;
    std::vector<const char*> arguments;
    FilterState defaults;
};

// The filter state of a filter object; null for any other value.
FilterState* filterState(const Value& v);
// A new filter object of `state`'s class holding a copy of it; undefined
// when that class is not installed.
Value makeFilter(Vm& vm, const FilterState& state);
// Installs flash.filters.BitmapFilter and all its subclasses.
void installFilters(Vm& vm);

// The properties several classes share, converting and clamping as the
// reference does.
namespace filterprops {
extern const FilterProperty distance, angle, blurX, blurY, strength, quality, inner, knockout,
    hideObject, color, alpha, type, colors, alphas, ratios;
// A colour as 24 bits, an alpha as whole 255ths cut down.
uint32_t toColor(Vm& vm, const Value& v);
uint8_t toAlpha(Vm& vm, const Value& v);
}  // namespace filterprops

// The definitions of each class, one file each.
FilterClassDef dropShadowFilterClass();
FilterClassDef blurFilterClass();
FilterClassDef glowFilterClass();
FilterClassDef bevelFilterClass();
FilterClassDef gradientGlowFilterClass();
FilterClassDef gradientBevelFilterClass();
FilterClassDef colorMatrixFilterClass();
FilterClassDef convolutionFilterClass();
FilterClassDef displacementMapFilterClass();

}  // namespace swf::avm1
