/*
 * Turns a pen's progress along a polyline into an outline. The constructor sums the segment
 * lengths once; Covering asks Prefix for the polyline cut off at a distance, strokes that with Qt
 * and converts the result to the Outline form.
 */
#include "tools/programfolder/MedianMask.h"

#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace programfolder {

using Kind = PathSegment::Kind;

namespace {

// Closes each subpath before the next move and once more at the end; an empty path gives an empty
// outline.
Outline ToOutline(const QPainterPath& path) {
    Outline outline;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!outline.empty()) outline.push_back({Kind::Close, {}, {}, {}});
            outline.push_back({Kind::Move, e, {}, {}});
        } else if (e.isLineTo()) {
            outline.push_back({Kind::Line, e, {}, {}});
        } else {  // a cubic: this control point, the next one, then the end point
            outline.push_back({Kind::Cubic, path.elementAt(i + 2), e, path.elementAt(i + 1)});
            i += 2;
        }
    }
    if (!outline.empty()) outline.push_back({Kind::Close, {}, {}, {}});
    return outline;
}

}  // namespace

MedianMask::MedianMask(std::vector<QPointF> median) : median_(std::move(median)) {
    for (size_t i = 1; i < median_.size(); ++i)
        length_ += QLineF(median_[i - 1], median_[i]).length();
}

// Needs at least one median point. For (0,0), (10,0), (10,10) and distance 15 it gives (0,0),
// (10,0), (10,5); a distance beyond the length gives the whole median.
std::vector<QPointF> MedianMask::Prefix(double distance) const {
    std::vector<QPointF> points{median_.front()};
    for (size_t i = 1; i < median_.size() && distance > 0; ++i) {
        const QLineF segment(median_[i - 1], median_[i]);
        const double part = std::min(distance, segment.length());
        // A repeated median point makes a segment of length zero; skipping it avoids dividing zero
        // by zero.
        if (part > 0) points.push_back(segment.pointAt(part / segment.length()));
        distance -= segment.length();
    }
    // A pen that has not moved yet still marks its starting point.
    if (points.size() == 1) points.push_back(points.front() + QPointF(0.01, 0));
    return points;
}

Outline MedianMask::Covering(double distance, double radius) const {
    QPainterPath pen;
    const std::vector<QPointF> points = Prefix(distance);
    pen.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) pen.lineTo(points[i]);
    QPainterPathStroker stroker;
    // setWidth takes the full width of the line, twice its reach on each side.
    stroker.setWidth(2 * radius);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(4);
    return ToOutline(stroker.createStroke(pen).simplified());
}

}  // namespace programfolder
