#include "platform/swf/avm1/FilterRect.h"

#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

// A corner: cut toward zero, and NaN or a number past 32 bits at the
// lowest 32-bit integer, as the machine's own conversion leaves them.
int32_t corner(double v) {
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
    return int32_t(v);
}

// A size: cut toward zero and wrapped around 32 bits; NaN is 0.
int32_t size(double v) {
    if (!std::isfinite(v) || std::abs(v) >= 9.2e18) return 0;
    return int32_t(uint32_t(uint64_t(int64_t(std::trunc(v)))));
}

// How far a blur of `amount` in `passes` passes reaches on each side. Any
// blur at all moves a pixel's worth; an even number of passes one more.
int64_t blurReach(double amount, int passes) {
    if (passes <= 0) return 0;
    int64_t reach = int64_t(std::floor(std::clamp(amount, 0.0, 255.0) / 2)) * passes;
    if (passes % 2 == 0) ++reach;
    return std::max<int64_t>(reach, 1);
}

bool isEmpty(const FilterRect::Edges& e) {
    return e.xMin == FilterRect::kEmpty && e.xMax == FilterRect::kEmpty &&
           e.yMin == FilterRect::kEmpty && e.yMax == FilterRect::kEmpty;
}

FilterRect::Edges spread(const FilterRect::Edges& e, int64_t x, int64_t y) {
    return {e.xMin - x, e.yMin - y, e.xMax + x, e.yMax + y};
}

FilterRect::Edges moved(const FilterRect::Edges& e, int64_t dx, int64_t dy) {
    return {e.xMin + dx, e.yMin + dy, e.xMax + dx, e.yMax + dy};
}

FilterRect::Edges joined(const FilterRect::Edges& a, const FilterRect::Edges& b) {
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
            std::max(a.yMax, b.yMax)};
}

FilterRect::Edges within(const FilterRect::Edges& e, int width, int height) {
    return {std::clamp<int64_t>(e.xMin, 0, width), std::clamp<int64_t>(e.yMin, 0, height),
            std::clamp<int64_t>(e.xMax, 0, width), std::clamp<int64_t>(e.yMax, 0, height)};
}

// A shadow's offset: the distance in whole pixels along the angle, each
// part rounded down.
std::pair<int64_t, int64_t> offset(const FilterState& f) {
    double distance = std::isfinite(f.distance) ? std::trunc(f.distance) : 0;
    double angle = std::isfinite(f.angle) ? f.angle : 0;
    double dx = std::floor(distance * std::cos(angle)), dy = std::floor(distance * std::sin(angle));
    auto whole = [](double v) { return int64_t(std::clamp(v, -1e9, 1e9)); };
    return {whole(dx), whole(dy)};
}

// A displacement map moves pixels at most this far along an axis whose
// component names a channel.
int64_t displacement(int32_t component, double scale) {
    bool channel = component == 1 || component == 2 || component == 4 || component == 8;
    if (!channel || !std::isfinite(scale)) return 0;
    return int64_t(std::floor(std::min(std::abs(scale), 1e9) * 127 / 256));
}

}  // namespace

bool FilterRect::source(Vm& vm, const Value& rect, int width, int height, Edges& out) {
    Object* o = rect.asObject();
    if (!o) return false;
    for (const char* name : {"x", "y", "width", "height"})
        if (!vm.hasOwn(o, name)) return false;
    int32_t x = corner(vm.toNumber(vm.get(o, "x"))), y = corner(vm.toNumber(vm.get(o, "y")));
    int32_t w = size(vm.toNumber(vm.get(o, "width")));
    int32_t h = size(vm.toNumber(vm.get(o, "height")));
    auto end = [](int32_t from, int32_t length) {
        return int32_t(uint32_t(from) + uint32_t(length));
    };
    int32_t right = end(x, w), bottom = end(y, h);
    if (right < x || bottom < y) {
        out = {kEmpty, kEmpty, kEmpty, kEmpty};
        return true;
    }
    out = within({x, y, right, bottom}, width, height);
    return true;
}

FilterRect::Edges FilterRect::grow(const FilterState& f, const Edges& part, int width, int height) {
    if (f.kind == FilterClass::ColorMatrix || f.kind == FilterClass::Base) return part;
    Edges from = part;
    // A part with no pixels in it leaves nothing to filter.
    if (from.xMin == from.xMax || from.yMin == from.yMax) from = {kEmpty, kEmpty, kEmpty, kEmpty};
    int64_t rx = blurReach(f.blurX, f.quality), ry = blurReach(f.blurY, f.quality);
    bool empty = isEmpty(from);
    bool inner = false;
    Edges out = from;
    switch (f.kind) {
        case FilterClass::Blur:
        case FilterClass::Glow:
            out = spread(from, rx, ry);
            inner = f.kind == FilterClass::Glow && f.inner;
            break;
        case FilterClass::DropShadow:
        case FilterClass::GradientGlow: {
            if (empty) return spread(from, rx, ry);
            auto [dx, dy] = offset(f);
            out = joined(from, spread(moved(from, dx, dy), rx, ry));
            inner = f.kind == FilterClass::DropShadow ? f.inner : f.type == "inner";
            break;
        }
        case FilterClass::Bevel:
        case FilterClass::GradientBevel: {
            if (empty) return spread(from, rx, ry);
            // The shadow falls along the angle, the highlight against it.
            auto [dx, dy] = offset(f);
            out = joined(from, joined(spread(moved(from, dx, dy), rx, ry),
                                      spread(moved(from, -dx, -dy), rx, ry)));
            inner = f.type == "inner";
            break;
        }
        case FilterClass::Convolution:
            out = spread(from, f.matrixX / 2, f.matrixY / 2);
            break;
        case FilterClass::DisplacementMap:
            out = spread(from, displacement(f.componentX, f.scaleX),
                         displacement(f.componentY, f.scaleY));
            // Only where the map's colour fills what lies outside does the
            // result reach past the bitmap.
            inner = f.mode != "color";
            break;
        default:
            break;
    }
    return inner && !empty ? within(out, width, height) : out;
}

}  // namespace swf::avm1
