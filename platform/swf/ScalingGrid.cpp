/*
 * Cuts an object's bounds into three spans along each axis and pairs them into as many as nine
 * cells, each with its own clip, scale and offset. The spans method solves one axis at a time;
 * cells joins the two results and drops parts left without size.
 */
#include "platform/swf/ScalingGrid.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {
constexpr double kFar = 1e7;  // twips: past anything a part may draw
}

// Along one axis: the bounds b0..b1 cut at g0 and g1, scaled by s overall.
bool ScalingGrid::spans(double b0, double g0, double g1, double b1, double s, Span out[3]) {
    g0 = std::clamp(g0, b0, b1);
    g1 = std::clamp(g1, g0, b1);
    double left = g0 - b0, right = b1 - g1, total = s * (b1 - b0), start = s * b0;
    // With bounds 0..100, grid 20..80 and s 2, corner is 1, middle 160 and stretch 160/60. With s
    // 0.2 the total of 20 cannot hold corners of 40 together, so corner becomes 0.5 and middle 0.
    double corner = left + right > total && left + right > 0 ? total / (left + right) : 1;
    double middle = std::max(0.0, total - corner * (left + right));
    // With room left over but no span to stretch into it, the parts could not meet.
    if (g1 <= g0 && middle > 0) return false;
    double stretch = g1 > g0 ? middle / (g1 - g0) : 0;
    out[0] = {-kFar, g0, corner, start - corner * b0};
    out[1] = {g0, g1, stretch, start + corner * left - stretch * g0};
    out[2] = {g1, kFar, corner, start + total - corner * b1};
    return true;
}

std::vector<ScalingGrid::Cell> ScalingGrid::cells(const QRectF& bounds, const QRectF& grid,
                                                  double sx, double sy) {
    Span xs[3], ys[3];
    if (bounds.isEmpty() || sx <= 0 || sy <= 0 ||
        !spans(bounds.left(), grid.left(), grid.right(), bounds.right(), sx, xs) ||
        !spans(bounds.top(), grid.top(), grid.bottom(), bounds.bottom(), sy, ys))
        return {};
    std::vector<Cell> out;
    for (const Span& y : ys) {
        for (const Span& x : xs) {
            if (x.scale <= 0 || y.scale <= 0 || x.to <= x.from || y.to <= y.from) continue;
            out.push_back({QRectF(QPointF(x.from, y.from), QPointF(x.to, y.to)),
                           QTransform(x.scale, 0, 0, y.scale, x.offset, y.offset)});
        }
    }
    return out;
}

QTransform ScalingGrid::unscaled(const QTransform& m, double& sx, double& sy) {
    sx = std::hypot(m.m11(), m.m12());
    sy = std::hypot(m.m21(), m.m22());
    // An axis of no length cannot be divided out; cells returns nothing for such a scale.
    if (sx <= 0 || sy <= 0) return m;
    return QTransform(m.m11() / sx, m.m12() / sx, m.m21() / sy, m.m22() / sy, m.dx(), m.dy());
}

}  // namespace swf
