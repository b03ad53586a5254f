/*
 * Rounds or cuts script's numbers in floating point first, then passes them through one checked
 * conversion, so no cast ever meets a value out of range.
 */
#include "platform/swf/PropertyValues.h"

#include <cmath>
#include <limits>

#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

namespace {
constexpr double kTwips = 20;

int32_t converted(double n) {
    constexpr double kLeast = std::numeric_limits<int32_t>::min();
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    return n >= kLeast && n <= kMost ? int32_t(n) : std::numeric_limits<int32_t>::min();
}
}  // namespace

int32_t PropertyValues::twips(double pixels) {
    return converted(std::round(pixels * kTwips));
}

int16_t PropertyValues::alphaMultiplier(double percent) {
    // 50 gives 128. Past 16 bits the low ones stay: 12800 gives 32768, kept as -32768. Past 32
    // bits the conversion's least value has zero low bits, so the multiplier becomes 0.
    return int16_t(uint16_t(uint32_t(converted(std::trunc(percent * 2.56)))));
}

int32_t PropertyValues::whole(double n) {
    return converted(std::trunc(n));
}

QString PropertyValues::name(avm1::Vm& vm, const avm1::Value& v) {
    if (v.isNumber() && std::isnan(v.asNumber())) return QStringLiteral("0");
    avm1::Object* o = v.asObject();
    // Tested before toString is looked up, so a clip's own toString is not called here.
    if (!o || o->isDisplayObject()) return vm.toString(v);
    avm1::Value fn = vm.get(v, "toString");
    if (avm1::Object* f = fn.asObject(); f && f->isFunction()) {
        avm1::Value text = vm.call(fn, v, {});
        if (text.isString()) return text.asString();
    }
    return o->isFunction() ? QStringLiteral("[type Function]") : QStringLiteral("[type Object]");
}

}  // namespace swf
