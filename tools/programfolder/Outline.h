#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <vector>

namespace programfolder {

// One step of a filled outline. Quadratic curves are kept as such because the
// movie format draws exactly those; cubics are split into quadratics only
// when a movie is encoded.
struct PathSegment {
    enum class Kind { Move, Line, Quad, Cubic, Close };
    Kind kind = Kind::Move;
    QPointF to;
    QPointF control1;  // Quad and Cubic
    QPointF control2;  // Cubic
};

using Outline = std::vector<PathSegment>;

// The outline with every point mapped through the transform.
inline Outline Transformed(const Outline& outline, const QTransform& transform) {
    Outline result = outline;
    for (PathSegment& segment : result) {
        segment.to = transform.map(segment.to);
        segment.control1 = transform.map(segment.control1);
        segment.control2 = transform.map(segment.control2);
    }
    return result;
}

// The outline as a Qt path, for drawing pictures and checking movies.
inline QPainterPath ToPainterPath(const Outline& outline) {
    QPainterPath path;
    for (const PathSegment& segment : outline) {
        switch (segment.kind) {
            case PathSegment::Kind::Move:
                path.moveTo(segment.to);
                break;
            case PathSegment::Kind::Line:
                path.lineTo(segment.to);
                break;
            case PathSegment::Kind::Quad:
                path.quadTo(segment.control1, segment.to);
                break;
            case PathSegment::Kind::Cubic:
                path.cubicTo(segment.control1, segment.control2, segment.to);
                break;
            case PathSegment::Kind::Close:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

}  // namespace programfolder
