#pragma once

#include <QTransform>
#include <functional>

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

// The TextSnapshot class of script and MovieClip.getTextSnapshot: the
// static text a clip's display list shows, as characters.
class TextSnapshotClass {
  public:
    // Where one character of static text stands, in the clip's pixels.
    struct Glyph {
        QTransform matrix;  // the text's placement, to the glyph's origin
        double advance = 0;
        double ascent = 0;  // above the baseline, and below it
        double descent = 0;
        double height = 0;  // the type's size
        uint32_t color = 0;
        QString font;
    };
    // The characters of static text, where each new line begins, and where
    // each character stands.
    struct Snapshot {
        QString chars;
        std::vector<int> lineStarts;
        std::vector<Glyph> glyphs;
    };
    using TimelineOf = std::function<const Timeline*(avm1::Object*)>;

    static void install(avm1::Vm& vm, const Movie& movie, TimelineOf timelineOf);
    static Snapshot collect(const Movie& movie, const Timeline& t);
    // getText's answer: from `begin`, at least one character, up to `end`.
    static QString text(const Snapshot& s, int begin, int end, bool lineEndings);
    // The index of the character whose box holds the point, else of the
    // nearest one within `closeDist` pixels of it; -1 when none is.
    static int nearest(const Snapshot& s, QPointF at, double closeDist);
};

}  // namespace swf
