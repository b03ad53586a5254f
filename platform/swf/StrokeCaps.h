#pragma once

#include <QPainterPath>
#include <QPen>

#include "platform/swf/ShapeRecords.h"

namespace swf {

// A line style may end its lines differently from how it starts them; a Qt
// pen has one cap for both ends. The outline here strokes without caps and
// adds each open path's own start and end cap, for filling with the pen's
// brush.
class StrokeCaps {
  public:
    static bool differ(const LineStyle& l) { return l.startCap != l.endCap; }
    static QPainterPath outline(const QPainterPath& path, const QPen& pen, CapStyle start,
                                CapStyle end);

  private:
    static void addCap(QPainterPath& caps, QPointF tip, QPointF from, double width, CapStyle cap);
};

}  // namespace swf
