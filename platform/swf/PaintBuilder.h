#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>

#include "platform/swf/ColorMath.h"
#include "platform/swf/ShapeRecords.h"

namespace swf {

// Turns fill and line styles, seen through a colour transform, into Qt
// brushes and pens. Shapes are drawn in twips, so brush transforms map the
// style's own space (the 32768-twip gradient square, bitmap pixels) to twips.
class PaintBuilder {
  public:
    static bool isBitmap(FillKind k) { return static_cast<uint8_t>(k) >= 0x40; }
    static bool isSmooth(FillKind k) {
        return k == FillKind::RepeatingBitmap || k == FillKind::ClippedBitmap;
    }
    static bool isClipped(FillKind k) {
        return k == FillKind::ClippedBitmap || k == FillKind::HardClippedBitmap;
    }

    // Solid and gradient fills; bitmap fills go through bitmapBrush.
    static QBrush brush(const FillStyle& f, const CxForm& cx);
    static QBrush bitmapBrush(const QImage& image, const Matrix& m, const CxForm& cx);
    static QImage transformed(const QImage& image, const CxForm& cx);
    // deviceScale: device pixels per twip, to keep lines at least a pixel wide.
    static QPen pen(const LineStyle& l, const CxForm& cx, double deviceScale);

  private:
    static QGradientStops stops(const Gradient& g, const CxForm& cx);
    static void addLinearRgbStops(QGradientStops& out, QGradientStop a, QGradientStop b);
};

}  // namespace swf
