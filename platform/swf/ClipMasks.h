#pragma once

#include <functional>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf {

namespace avm1 {
class Vm;
class Object;
}  // namespace avm1
class Timeline;

// MovieClip.setMask: which clip a script names as a mask, as the reference
// finds it, and the link it makes between the two timelines.
class ClipMasks {
  public:
    using TimelineOf = std::function<Timeline*(avm1::Object*)>;
    // Masks `clip` (its timeline `t`) with the clip the argument names:
    // a clip, or a path from the clip's parent ("a.b", "/a", "_level0:a",
    // a number naming a child); null or undefined takes the mask away.
    // True when the mask was set or taken away, false when the argument
    // names no clip, undefined without an argument.
    static avm1::Value setMask(avm1::Vm& vm, Timeline& t, avm1::Object* clip,
                               const std::vector<avm1::Value>& args, const TimelineOf& timelineOf);

  private:
    static avm1::Object* resolve(avm1::Vm& vm, avm1::Object* from, const QString& path);
};

}  // namespace swf
