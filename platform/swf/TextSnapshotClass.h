#pragma once

#include <functional>

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

// The TextSnapshot class of script and MovieClip.getTextSnapshot: the
// static text a clip's display list shows, as characters.
class TextSnapshotClass {
  public:
    // The characters of static text, and where each new line begins.
    struct Snapshot {
        QString chars;
        std::vector<int> lineStarts;
    };
    using TimelineOf = std::function<const Timeline*(avm1::Object*)>;

    static void install(avm1::Vm& vm, const Movie& movie, TimelineOf timelineOf);
    static Snapshot collect(const Movie& movie, const Timeline& t);
    // getText's answer: from `begin`, at least one character, up to `end`.
    static QString text(const Snapshot& s, int begin, int end, bool lineEndings);
};

}  // namespace swf
