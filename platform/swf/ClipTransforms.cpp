#include "platform/swf/ClipTransforms.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/swf/Timeline.h"

namespace swf {

using avm1::ClipColor;
using avm1::ClipMatrix;

namespace {
constexpr double kTwips = 20;
// The file's factors are 16.16 fixed; larger ones would only overflow drawing.
constexpr double kMaxFactor = 32768;

int16_t fixed(double n, double scale) {
    if (!std::isfinite(n)) return 0;
    return int16_t(std::clamp(std::trunc(n * scale), -32768.0, 32767.0));
}
}  // namespace

std::optional<ClipMatrix> ClipTransforms::matrix(const Timeline& t, bool concatenated) {
    if (concatenated) {
        QTransform m = DisplayGeometry::toStage(t);
        return ClipMatrix{m.m11(), m.m12(), m.m21(), m.m22(), m.dx() / kTwips, m.dy() / kTwips};
    }
    const DisplayObject* d = DisplayGeometry::placementOf(t);
    if (!d) return ClipMatrix{};
    const Matrix& m = d->matrix;
    return ClipMatrix{m.a, m.b, m.c, m.d, m.tx / kTwips, m.ty / kTwips};
}

// Positions land on whole twips, as the file keeps them.
void ClipTransforms::setMatrix(Timeline& t, const ClipMatrix& m) {
    DisplayObject* d = DisplayGeometry::placementOf(t);
    if (!d) return;
    auto factor = [](double v) {
        return std::isfinite(v) ? std::clamp(v, -kMaxFactor, kMaxFactor) : 0.0;
    };
    auto twips = [](double v) {
        return std::isfinite(v) ? int32_t(std::clamp(std::round(v * kTwips), -2.0e9, 2.0e9)) : 0;
    };
    d->scriptTransformed = true;
    d->scaleKnown = false;
    d->matrix =
        Matrix{factor(m.a), factor(m.b), factor(m.c), factor(m.d), twips(m.tx), twips(m.ty)};
}

std::optional<ClipColor> ClipTransforms::color(const Timeline& t, bool concatenated) {
    ClipColor out;
    for (const Timeline* at = &t; at; at = at->parent()) {
        const DisplayObject* d = DisplayGeometry::placementOf(*at);
        if (!d) break;
        ClipColor own = toScript(d->colorTransform);
        if (!concatenated) return own;
        // The parent's transform applies after the child's.
        for (size_t i = 0; i < 4; ++i) {
            out.add[i] = out.add[i] * own.mul[i] + own.add[i];
            out.mul[i] *= own.mul[i];
        }
    }
    return out;
}

void ClipTransforms::setColor(Timeline& t, const ClipColor& c) {
    DisplayObject* d = DisplayGeometry::placementOf(t);
    if (!d) return;
    d->scriptTransformed = true;
    d->colorTransform = fromScript(c);
}

ClipColor ClipTransforms::toScript(const ColorTransform& c) {
    ClipColor out;
    const int16_t mul[] = {c.rMul, c.gMul, c.bMul, c.aMul};
    const int16_t add[] = {c.rAdd, c.gAdd, c.bAdd, c.aAdd};
    for (size_t i = 0; i < 4; ++i) {
        out.mul[i] = mul[i] / 256.0;
        out.add[i] = add[i];
    }
    return out;
}

ColorTransform ClipTransforms::fromScript(const ClipColor& c) {
    return ColorTransform{fixed(c.mul[0], 256), fixed(c.mul[1], 256), fixed(c.mul[2], 256),
                          fixed(c.mul[3], 256), fixed(c.add[0], 1),   fixed(c.add[1], 1),
                          fixed(c.add[2], 1),   fixed(c.add[3], 1)};
}

// Whole pixels around what the clip shows on the stage; nothing shown is
// an empty box at the origin.
std::array<double, 4> ClipTransforms::pixelBounds(DisplayGeometry& geometry, const Timeline& t) {
    QRectF r = geometry.contentBounds(t, DisplayGeometry::toStage(t));
    if (r.isNull()) return {0, 0, 0, 0};
    double left = std::floor(r.left() / kTwips), top = std::floor(r.top() / kTwips);
    double right = std::ceil(r.right() / kTwips), bottom = std::ceil(r.bottom() / kTwips);
    return {left, top, right - left, bottom - top};
}

}  // namespace swf
