#pragma once

#include <array>
#include <optional>

#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/avm1/ClipHost.h"

namespace swf {

class Timeline;

// What MovieClip.transform and Color read and write: a clip's placement
// and colour transform in script's units (pixels, factors of 1), its own
// or composed down from the stage, and the stage pixels it covers.
class ClipTransforms {
  public:
    static std::optional<avm1::ClipMatrix> matrix(const Timeline& t, bool concatenated);
    static void setMatrix(Timeline& t, const avm1::ClipMatrix& m);
    static std::optional<avm1::ClipColor> color(const Timeline& t, bool concatenated);
    static void setColor(Timeline& t, const avm1::ClipColor& c);
    static std::array<double, 4> pixelBounds(DisplayGeometry& geometry, const Timeline& t);
    // The file's 8.8 colour transform in script's units, and back.
    static avm1::ClipColor toScript(const ColorTransform& c);
    static ColorTransform fromScript(const avm1::ClipColor& c);
};

}  // namespace swf
