#include "platform/swf/PaintBuilder.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace swf {

namespace {
constexpr double kGradientHalf = 16384;  // the gradient square spans -16384..16384 twips

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
}  // namespace

QBrush PaintBuilder::brush(const FillStyle& f, const CxForm& cx) {
    if (f.kind == FillKind::Solid) return QBrush(ColorMath::apply(cx, f.color));
    const Gradient& g = f.gradient;
    // A gradient without stops fills black, as Flash players draw it.
    if (g.stops.empty()) return QBrush(ColorMath::apply(cx, Rgba{0, 0, 0, 255}));
    std::unique_ptr<QGradient> q;
    if (f.kind == FillKind::LinearGradient) {
        q = std::make_unique<QLinearGradient>(-kGradientHalf, 0, kGradientHalf, 0);
    } else {
        double focal =
            f.kind == FillKind::FocalGradient ? std::clamp(g.focalPoint, -0.98, 0.98) : 0;
        q = std::make_unique<QRadialGradient>(QPointF(0, 0), kGradientHalf,
                                              QPointF(focal * kGradientHalf, 0));
    }
    q->setSpread(g.spread == SpreadMode::Reflect  ? QGradient::ReflectSpread
                 : g.spread == SpreadMode::Repeat ? QGradient::RepeatSpread
                                                  : QGradient::PadSpread);
    q->setStops(stops(g, cx));
    QBrush b(*q);
    b.setTransform(ColorMath::toQt(g.matrix));
    return b;
}

// Qt wants stops strictly increasing; equal ratios make a hard edge, so the
// later one is nudged along.
QGradientStops PaintBuilder::stops(const Gradient& g, const CxForm& cx) {
    QGradientStops out;
    double last = -1;
    for (const GradientStop& s : g.stops) {
        double pos = std::max(s.ratio / 255.0, last + 1e-6);
        if (pos > 1) break;
        QGradientStop stop{pos, ColorMath::apply(cx, s.color)};
        if (!out.isEmpty() && g.interpolation == InterpolationMode::LinearRgb)
            addLinearRgbStops(out, out.last(), stop);
        out.append(stop);
        last = pos;
    }
    if (out.size() == 1) out.append({1.0, out[0].second});
    if (out.first().first > 0) out.prepend({0.0, out.first().second});
    return out;
}

// Qt blends stops in sRGB; stops in between approximate the linear-RGB blend.
// The stops come by value: `a` is often the last of `out`, which appending moves.
void PaintBuilder::addLinearRgbStops(QGradientStops& out, QGradientStop a, QGradientStop b) {
    constexpr int kSteps = 8;
    for (int i = 1; i < kSteps; ++i) {
        double t = double(i) / kSteps;
        auto channel = [&](double x, double y) {
            return toSrgb(toLinear(x) + (toLinear(y) - toLinear(x)) * t);
        };
        QColor c =
            QColor::fromRgbF(channel(a.second.redF(), b.second.redF()),
                             channel(a.second.greenF(), b.second.greenF()),
                             channel(a.second.blueF(), b.second.blueF()),
                             a.second.alphaF() + (b.second.alphaF() - a.second.alphaF()) * t);
        out.append({a.first + (b.first - a.first) * t, c});
    }
}

QBrush PaintBuilder::bitmapBrush(const QImage& image, const Matrix& m, const CxForm& cx) {
    QBrush b(ColorMath::isIdentity(cx) ? image : transformed(image, cx));
    b.setTransform(ColorMath::toQt(m));
    return b;
}

QImage PaintBuilder::transformed(const QImage& image, const CxForm& cx) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QColor c =
                ColorMath::apply(cx, Rgba{uint8_t(qRed(line[x])), uint8_t(qGreen(line[x])),
                                          uint8_t(qBlue(line[x])), uint8_t(qAlpha(line[x]))});
            line[x] = c.rgba();
        }
    }
    return out;
}

QPen PaintBuilder::pen(const LineStyle& l, const CxForm& cx, double deviceScale) {
    QPen p(l.fill && !isBitmap(l.fill->kind) ? brush(*l.fill, cx)
                                             : QBrush(ColorMath::apply(cx, l.color)),
           l.width);
    // Lines never get thinner than a pixel; width 0 is a hairline.
    if (l.width * deviceScale < 1) {
        p.setCosmetic(true);
        p.setWidthF(1);
    }
    p.setCapStyle(l.startCap == CapStyle::None     ? Qt::FlatCap
                  : l.startCap == CapStyle::Square ? Qt::SquareCap
                                                   : Qt::RoundCap);
    p.setJoinStyle(l.join == JoinStyle::Bevel   ? Qt::BevelJoin
                   : l.join == JoinStyle::Miter ? Qt::MiterJoin
                                                : Qt::RoundJoin);
    // The file's limit is the miter's length over the line's width, Qt's the
    // tip's distance from the corner in widths: half as much. Past it both
    // cut the miter off.
    if (l.join == JoinStyle::Miter) p.setMiterLimit(std::max(0.5, l.miterLimit / 2));
    return p;
}

}  // namespace swf
