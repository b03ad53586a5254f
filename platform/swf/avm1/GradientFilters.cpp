#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

namespace {
// The two gradient filters take the same arguments and have the same
// properties: flash.filters.`name`(distance, angle, colors, alphas,
// ratios, blurX, blurY, strength, quality, type, knockout).
FilterClassDef gradientFilterClass(const char* name, FilterClass kind) {
    using namespace filterprops;
    FilterClassDef def;
    def.name = name;
    def.kind = kind;
    def.properties = {distance, angle,   colors,   alphas,   ratios, blurX,
                      blurY,    quality, strength, knockout, type};
    def.arguments = {"distance", "angle",    "colors",  "alphas", "ratios",  "blurX",
                     "blurY",    "strength", "quality", "type",   "knockout"};
    def.defaults.kind = def.kind;
    return def;
}
}  // namespace

FilterClassDef gradientGlowFilterClass() {
    return gradientFilterClass("GradientGlowFilter", FilterClass::GradientGlow);
}

FilterClassDef gradientBevelFilterClass() {
    return gradientFilterClass("GradientBevelFilter", FilterClass::GradientBevel);
}

}  // namespace swf::avm1
