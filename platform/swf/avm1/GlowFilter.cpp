#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

// flash.filters.GlowFilter(color, alpha, blurX, blurY, strength, quality,
// inner, knockout).
FilterClassDef glowFilterClass() {
    using namespace filterprops;
    FilterClassDef def;
    def.name = "GlowFilter";
    def.kind = FilterClass::Glow;
    def.properties = {color, alpha, quality, inner, knockout, blurX, blurY, strength};
    def.arguments = {"color",    "alpha",   "blurX", "blurY",
                     "strength", "quality", "inner", "knockout"};
    def.defaults.kind = def.kind;
    def.defaults.color = 0xFF0000;
    def.defaults.blurX = def.defaults.blurY = 6;
    def.defaults.strength = 2;
    return def;
}

}  // namespace swf::avm1
