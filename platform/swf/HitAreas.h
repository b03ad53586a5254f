#pragma once

#include <QPointF>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf {

class ScriptHost;
class Timeline;
class DisplayGeometry;

// MovieClip.hitArea: the clip or field a clip with mouse handlers takes the
// pointer on instead of its own shapes. The property is read in full, its
// getters (the clip's own or a prototype's) run, before each pick, topmost
// clip first: what a getter does (moving clips, removing them) then holds
// for the pick it ran for, and no script runs while the display lists are
// walked.
class HitAreas {
  public:
    explicit HitAreas(ScriptHost& script) : script_(script) {}

    // Reads the hit areas of the clips given (their script objects), in
    // order; what was read before is forgotten.
    void read(const std::vector<avm1::Object*>& clips);
    void clear() { areas_.clear(); }
    // Whether `clip` takes the pointer at `at` through the hit area read
    // for it; none when it has no hit area that stands on the stage, and
    // its own shapes count. A clip masking another is hit nowhere.
    std::optional<bool> hits(const Timeline& clip, DisplayGeometry& geometry, QPointF at);

  private:
    ScriptHost& script_;
    // By the clips as they were when read; only compared, never followed.
    std::unordered_map<const Timeline*, avm1::Value> areas_;
};

}  // namespace swf
