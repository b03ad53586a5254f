#include "platform/swf/avm1/BitmapFilter.h"

namespace swf::avm1 {

// flash.filters.BlurFilter(blurX, blurY, quality).
FilterClassDef blurFilterClass() {
    FilterClassDef def;
    def.name = "BlurFilter";
    def.kind = FilterClass::Blur;
    def.properties = {filterprops::blurX, filterprops::blurY, filterprops::quality};
    def.arguments = {"blurX", "blurY", "quality"};
    def.defaults.kind = def.kind;
    return def;
}

}  // namespace swf::avm1
