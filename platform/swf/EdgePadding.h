#pragma once

#include <QImage>
#include <QRect>

namespace swf {

// A clipped bitmap fill shows the picture once and, around it, its edge
// pixels drawn on outwards. The picture is grown by copies of its edges to
// cover the wanted area (in picture pixels), as far as a cap allows.
class EdgePadding {
  public:
    // The grown picture; `origin` is where the picture's own (0, 0) lies in it.
    static QImage padded(const QImage& image, const QRect& wanted, QPoint& origin);

    // Added pixels on any side; a shape far larger than its picture is
    // covered this far and no further.
    static constexpr int kMaxMargin = 2048;
};

}  // namespace swf
