#include "platform/swf/BlendCompositor.h"

#include <algorithm>

namespace swf {

namespace {

QPainter::CompositionMode qtMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::Multiply:
            return QPainter::CompositionMode_Multiply;
        case BlendMode::Screen:
            return QPainter::CompositionMode_Screen;
        case BlendMode::Lighten:
            return QPainter::CompositionMode_Lighten;
        case BlendMode::Darken:
            return QPainter::CompositionMode_Darken;
        case BlendMode::Difference:
            return QPainter::CompositionMode_Difference;
        case BlendMode::Add:
            return QPainter::CompositionMode_Plus;
        case BlendMode::Alpha:
            return QPainter::CompositionMode_DestinationIn;
        case BlendMode::Erase:
            return QPainter::CompositionMode_DestinationOut;
        case BlendMode::Overlay:
            return QPainter::CompositionMode_Overlay;
        case BlendMode::HardLight:
            return QPainter::CompositionMode_HardLight;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Subtract takes the layer's premultiplied colour from what is beneath;
// invert turns what is beneath to its opposite as far as the layer covers it.
QRgb blendPixel(QRgb under, QRgb over, BlendMode mode) {
    int a = qAlpha(over);
    if (a == 0) return under;
    auto channel = [&](int d, int s) {
        if (mode == BlendMode::Subtract) return std::max(0, d - s);
        int inverted = qAlpha(under) - d;  // premultiplied: the opposite within its alpha
        return (inverted * a + d * (255 - a) + 127) / 255;
    };
    return qRgba(channel(qRed(under), qRed(over)), channel(qGreen(under), qGreen(over)),
                 channel(qBlue(under), qBlue(over)), qAlpha(under));
}

}  // namespace

void BlendCompositor::compose(QPainter& p, const QImage& layer, QPoint at, BlendMode mode,
                              qreal ratio) {
    if (readsBackdrop(mode)) return composeOnPixels(p, layer, at, mode, ratio);
    p.save();
    p.setCompositionMode(qtMode(mode));
    put(p, layer, at, ratio);
    p.restore();
}

void BlendCompositor::put(QPainter& p, const QImage& image, QPoint at, qreal ratio) {
    p.resetTransform();
    if (ratio == 1) return p.drawImage(at, image);
    p.drawImage(QRectF(QPointF(at) / ratio, QSizeF(image.size()) / ratio), image);
}

// The blended pixels are worked out from a copy of those beneath, then put
// back through the painter, so its clip still holds.
void BlendCompositor::composeOnPixels(QPainter& p, const QImage& layer, QPoint at, BlendMode mode,
                                      qreal ratio) {
    auto* target = p.device() && p.device()->devType() == QInternal::Image
                       ? static_cast<QImage*>(p.device())
                       : nullptr;
    if (!target) return compose(p, layer, at, BlendMode::Normal, ratio);
    QRect area = QRect(at, layer.size()).intersected(target->rect());
    if (area.isEmpty()) return;
    QImage result = target->copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < result.height(); ++y) {
        auto* under = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto* over =
            reinterpret_cast<const QRgb*>(layer.constScanLine(y + area.y() - at.y())) +
            (area.x() - at.x());
        for (int x = 0; x < result.width(); ++x) under[x] = blendPixel(under[x], over[x], mode);
    }
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    put(p, result, area.topLeft(), ratio);
    p.restore();
}

}  // namespace swf
