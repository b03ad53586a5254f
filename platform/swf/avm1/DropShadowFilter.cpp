/*
 * Describes the drop shadow filter class in one record: its script properties, its constructor
 * arguments and its default state.
 */
#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

// flash.filters.DropShadowFilter(distance, angle, color, alpha, blurX, blurY,
// strength, quality, inner, knockout, hideObject).
FilterClassDef dropShadowFilterClass() {
    using namespace filterprops;
    FilterClassDef def;
    def.name = "DropShadowFilter";
    def.kind = FilterClass::DropShadow;
    def.properties = {distance, angle, color, alpha,    quality,   inner,
                      knockout, blurX, blurY, strength, hideObject};
    // Constructor order, which differs from the property order above: blurX is fifth here but
    // eighth there.
    def.arguments = {"distance", "angle",   "color", "alpha",    "blurX",     "blurY",
                     "strength", "quality", "inner", "knockout", "hideObject"};
    def.defaults.kind = def.kind;
    return def;
}

}  // namespace swf::avm1
