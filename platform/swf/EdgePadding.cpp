#include "platform/swf/EdgePadding.h"

#include <algorithm>

namespace swf {

QImage EdgePadding::padded(const QImage& image, const QRect& wanted, QPoint& origin) {
    QRect own = image.rect();
    int left = std::clamp(own.left() - wanted.left(), 0, kMaxMargin);
    int top = std::clamp(own.top() - wanted.top(), 0, kMaxMargin);
    int right = std::clamp(wanted.right() - own.right(), 0, kMaxMargin);
    int bottom = std::clamp(wanted.bottom() - own.bottom(), 0, kMaxMargin);
    origin = QPoint(left, top);
    if (left + top + right + bottom == 0) return image;
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(own.width() + left + right, own.height() + top + bottom, source.format());
    for (int y = 0; y < out.height(); ++y) {
        int sy = std::clamp(y - top, 0, own.height() - 1);
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::fill(to, to + left, from[0]);
        std::copy(from, from + own.width(), to + left);
        std::fill(to + left + own.width(), to + out.width(), from[own.width() - 1]);
    }
    return out;
}

}  // namespace swf
