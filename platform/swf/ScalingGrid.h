#pragma once

#include <QRectF>
#include <QTransform>
#include <vector>

namespace swf {

// Nine-part scaling: a scaled sprite or button with a scaling grid keeps its
// corners at their size, stretches its sides one way and its middle both,
// so that a framed box keeps its frame. Each part is drawn clipped to its
// place in the object's space, mapped to where the scaled object puts it.
class ScalingGrid {
  public:
    struct Cell {
        QRectF clip;     // in the object's own space; the outer ones reach far out
        QTransform map;  // the object's space to its space scaled, the grid applied
    };
    // The parts of `bounds` that `grid` cuts, for the object scaled by (sx,
    // sy). Shrunk below its corners, the corners shrink and the middle goes.
    // Empty when the grid leaves nothing to stretch.
    static std::vector<Cell> cells(const QRectF& bounds, const QRectF& grid, double sx, double sy);
    // `m` without its scale, which goes to sx and sy: the map that follows a
    // cell's map.
    static QTransform unscaled(const QTransform& m, double& sx, double& sy);

  private:
    struct Span {
        double from, to;       // the clip along the axis
        double scale, offset;  // x -> x * scale + offset
    };
    static bool spans(double b0, double g0, double g1, double b1, double s, Span out[3]);
};

}  // namespace swf
