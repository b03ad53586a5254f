#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

// flash.filters.GradientGlowFilter(distance, angle, colors, alphas, ratios,
// blurX, blurY, strength, quality, type, knockout).
FilterClassDef gradientGlowFilterClass() {
    using namespace filterprops;
    FilterClassDef def;
    def.name = "GradientGlowFilter";
    def.kind = FilterClass::GradientGlow;
    def.properties = {distance, angle,   colors,   alphas,   ratios, blurX,
                      blurY,    quality, strength, knockout, type};
    def.arguments = {"distance", "angle",    "colors",  "alphas", "ratios",  "blurX",
                     "blurY",    "strength", "quality", "type",   "knockout"};
    def.defaults.kind = def.kind;
    return def;
}

}  // namespace swf::avm1
