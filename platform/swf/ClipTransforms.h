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
    // The clip's placement in its parent, or with `concatenated` on the stage.
    static std::optional<avm1::ClipMatrix> matrix(const Timeline& t, bool concatenated);
    // Places the clip; from then on the timeline no longer moves it.
    static void setMatrix(Timeline& t, const avm1::ClipMatrix& m);
    // The clip's own colour transform, or with `concatenated` all of those
    // above it composed.
    static std::optional<avm1::ClipColor> color(const Timeline& t, bool concatenated);
    // Colours the clip; from then on the timeline no longer does.
    static void setColor(Timeline& t, const avm1::ClipColor& c);
    // The whole stage pixels the clip covers: x, y, width, height.
    static std::array<double, 4> pixelBounds(DisplayGeometry& geometry, const Timeline& t);
    // The file's 8.8 colour transform in script's units, and back.
    static avm1::ClipColor toScript(const ColorTransform& c);
    static ColorTransform fromScript(const avm1::ClipColor& c);
};

}  // namespace swf
