#pragma once

#include <QRectF>
#include <QTransform>

#include "platform/swf/CharacterCache.h"
#include "platform/swf/DisplayObject.h"
#include "platform/swf/Movie.h"

namespace swf {

class Timeline;

// The device box a display object may draw into, for the layers that blend
// modes and filters draw into: its shapes' boxes grown by their lines, text
// boxes, and the union of what sprites and buttons hold.
class ObjectBounds {
  public:
    ObjectBounds(const Movie& movie, CharacterCache& cache) : movie_(movie), cache_(cache) {}

    // `t` maps the object's own space (its matrix included) to the device.
    QRectF of(const DisplayObject& o, const QTransform& t, int nesting = 0);
    // The same for what a playing timeline shows.
    QRectF content(const Timeline& timeline, const QTransform& t, int nesting);
    // A shape's box in its own space, grown by what its lines reach past it
    // (square caps by half a width times the square root of 2, miters up to
    // their limit).
    static QRectF shapeBox(const CompiledShape& s);

  private:
    static QRectF box(const Rect& r) {
        return QRectF(r.xMin, r.yMin, r.xMax - r.xMin, r.yMax - r.yMin);
    }

    const Movie& movie_;
    CharacterCache& cache_;
};

}  // namespace swf
