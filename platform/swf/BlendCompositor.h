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
    // `layer` is premultiplied, in device pixels, its top left at `at`;
    // `ratio` is the device's pixels per logical unit.
    static void compose(QPainter& p, const QImage& layer, QPoint at, BlendMode mode,
                        qreal ratio = 1);
    // Whether the mode reads the pixels beneath itself.
    static bool readsBackdrop(BlendMode mode) {
        return mode == BlendMode::Subtract || mode == BlendMode::Invert;
    }
    // Values past hard light, as well as 0, are drawn as normal.
    static BlendMode fromFile(uint8_t value) {
        return value >= 2 && value <= 14 ? BlendMode(value) : BlendMode::Normal;
    }

  private:
    static void composeOnPixels(QPainter& p, const QImage& layer, QPoint at, BlendMode mode,
                                qreal ratio);
    // Draws a picture of device pixels onto them, the painter's transform aside.
    static void put(QPainter& p, const QImage& image, QPoint at, qreal ratio);
};

}  // namespace swf
