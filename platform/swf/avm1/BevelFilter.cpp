#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

// flash.filters.BevelFilter(distance, angle, highlightColor, highlightAlpha,
// shadowColor, shadowAlpha, blurX, blurY, strength, quality, type, knockout).
FilterClassDef bevelFilterClass() {
    using namespace filterprops;
    // The highlight is kept in the shared colour and alpha, the shadow apart.
    const FilterProperty highlightColor{"highlightColor", color.get, color.set};
    const FilterProperty highlightAlpha{"highlightAlpha", alpha.get, alpha.set};
    const FilterProperty shadowColor{
        "shadowColor", [](Vm&, const FilterState& f) { return Value(double(f.shadowColor)); },
        [](Vm& vm, FilterState& f, const Value& v) { f.shadowColor = toColor(vm, v); }};
    const FilterProperty shadowAlpha{
        "shadowAlpha", [](Vm&, const FilterState& f) { return Value(f.shadowAlpha / 255.0); },
        [](Vm& vm, FilterState& f, const Value& v) { f.shadowAlpha = toAlpha(vm, v); }};

    FilterClassDef def;
    def.name = "BevelFilter";
    def.kind = FilterClass::Bevel;
    def.properties = {distance, angle,    highlightColor, highlightAlpha, shadowColor, shadowAlpha,
                      quality,  strength, knockout,       blurX,          blurY,       type};
    def.arguments = {"distance",    "angle",       "highlightColor", "highlightAlpha",
                     "shadowColor", "shadowAlpha", "blurX",          "blurY",
                     "strength",    "quality",     "type",           "knockout"};
    def.defaults.kind = def.kind;
    def.defaults.color = 0xFFFFFF;
    return def;
}

}  // namespace swf::avm1
