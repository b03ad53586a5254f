#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

// flash.filters.GradientBevelFilter(distance, angle, colors, alphas, ratios,
// blurX, blurY, strength, quality, type, knockout).
FilterClassDef gradientBevelFilterClass() {
    using namespace filterprops;
    FilterClassDef def;
    def.name = "GradientBevelFilter";
    def.kind = FilterClass::GradientBevel;
    def.properties = {distance, angle,   colors,   alphas,   ratios, blurX,
                      blurY,    quality, strength, knockout, type};
    def.arguments = {"distance", "angle",    "colors",  "alphas", "ratios",  "blurX",
                     "blurY",    "strength", "quality", "type",   "knockout"};
    def.defaults.kind = def.kind;
    return def;
}

}  // namespace swf::avm1
