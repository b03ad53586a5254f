#pragma once

#include <QImage>
#include <QPainter>

#include "platform/swf/BlendMode.h"

namespace swf {

// Puts a layer, drawn on its own, onto what lies beneath it with a blend
// mode. Most modes are QPainter composition modes; subtract and invert have
// none and are worked out on the pixels beneath, so they need the painter to
// draw on an image (the renderer sees to that).
class BlendCompositor {
  public:
    // `layer` is premultiplied, in device pixels, its top left at `at`.
    static void compose(QPainter& p, const QImage& layer, QPoint at, BlendMode mode);
    // Whether the mode reads the pixels beneath itself.
    static bool readsBackdrop(BlendMode mode) {
        return mode == BlendMode::Subtract || mode == BlendMode::Invert;
    }
    // Values past hard light, as well as 0, are drawn as normal.
    static BlendMode fromFile(uint8_t value) {
        return value >= 2 && value <= 14 ? BlendMode(value) : BlendMode::Normal;
    }

  private:
    static void composeOnPixels(QPainter& p, const QImage& layer, QPoint at, BlendMode mode);
};

}  // namespace swf
