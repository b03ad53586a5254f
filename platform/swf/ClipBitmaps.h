#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/swf/ColorMath.h"

namespace swf {

namespace avm1 {
class BitmapSurface;
}

// The BitmapData objects script attached to a clip (attachBitmap), by
// display-list depth, drawn among the clip's children by depth. They show
// what their bitmaps hold when drawn, so a change to a bitmap shows on the
// next frame; a disposed bitmap shows nothing.
class ClipBitmaps {
  public:
    // Puts `surface` at `depth`, in place of what was there.
    void attach(int64_t depth, std::shared_ptr<avm1::BitmapSurface> surface, bool smoothing);
    bool empty() const { return entries_.empty(); }
    // The box of the bitmaps in the clip's twips; null when none shows.
    QRectF bounds() const;
    // Draws those at depths from `from` up to before `to`, in depth order;
    // `p` maps the clip's twips to the device.
    void draw(QPainter& p, const CxForm& cx, bool highQuality, int64_t from = INT64_MIN,
              int64_t to = INT64_MAX);
    // A surface's pixels as an image, premultiplied as it keeps them.
    static QImage image(const avm1::BitmapSurface& s);

  private:
    struct Entry {
        std::shared_ptr<avm1::BitmapSurface> surface;
        bool smoothing = false;
        QImage image;
        uint64_t version = ~uint64_t(0);
    };
    std::map<int64_t, Entry> entries_;
};

}  // namespace swf
