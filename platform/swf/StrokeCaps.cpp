#include "platform/swf/StrokeCaps.h"

#include <QPainterPathStroker>
#include <cmath>

namespace swf {

QPainterPath StrokeCaps::outline(const QPainterPath& path, const QPen& pen, CapStyle start,
                                 CapStyle end) {
    QPainterPathStroker stroker(pen);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath caps;
    double width = pen.widthF();
    // Subpaths run from one MoveTo to the next; a closed one has no ends.
    int first = 0;
    int count = path.elementCount();
    for (int i = 1; i <= count; ++i) {
        if (i < count && !path.elementAt(i).isMoveTo()) continue;
        QPointF a = path.elementAt(first);
        QPointF b = path.elementAt(i - 1);
        if (i - 1 > first && a != b) {
            // The direction an end leaves in: towards the nearest point that
            // differs from it, control points included, as tangents go.
            int next = first + 1;
            while (next < i - 1 && QPointF(path.elementAt(next)) == a) ++next;
            int prev = i - 2;
            while (prev > first && QPointF(path.elementAt(prev)) == b) --prev;
            addCap(caps, a, path.elementAt(next), width, start);
            addCap(caps, b, path.elementAt(prev), width, end);
        }
        first = i;
    }
    QPainterPath body = stroker.createStroke(path);
    if (caps.isEmpty()) return body;
    // United rather than appended: overlapping outlines of opposite
    // orientation would cancel under the winding rule.
    return body.united(caps);
}

void StrokeCaps::addCap(QPainterPath& caps, QPointF tip, QPointF from, double width, CapStyle cap) {
    double half = width / 2;
    if (cap == CapStyle::Round) {
        caps.addEllipse(tip, half, half);
        return;
    }
    QPointF d = tip - from;
    double len = std::hypot(d.x(), d.y());
    if (cap != CapStyle::Square || len == 0) return;
    QPointF along = d / len * half;
    QPointF across(-along.y(), along.x());
    QPolygonF box{tip + across, tip + across + along, tip - across + along, tip - across};
    box << box.first();
    caps.addPolygon(box);
    caps.closeSubpath();
}

}  // namespace swf
