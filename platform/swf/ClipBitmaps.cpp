#include "platform/swf/ClipBitmaps.h"

#include <cstring>

#include "platform/swf/PaintBuilder.h"
#include "platform/swf/avm1/BitmapSurface.h"

namespace swf {

namespace {
// Bitmaps are measured in pixels, clips in twips.
constexpr double kTwips = 20.0;
}  // namespace

void ClipBitmaps::attach(int64_t depth, std::shared_ptr<avm1::BitmapSurface> surface,
                         bool smoothing) {
    Entry e;
    e.surface = std::move(surface);
    e.smoothing = smoothing;
    entries_[depth] = std::move(e);
}

QRectF ClipBitmaps::bounds() const {
    QRectF out;
    for (const auto& [depth, e] : entries_) {
        if (!e.surface || e.surface->disposed()) continue;
        QRectF r(0, 0, e.surface->width() * kTwips, e.surface->height() * kTwips);
        out = out.isNull() ? r : out | r;
    }
    return out;
}

void ClipBitmaps::draw(QPainter& p, const CxForm& cx, bool highQuality, int64_t from, int64_t to) {
    for (auto it = entries_.lower_bound(from); it != entries_.end() && it->first < to; ++it) {
        Entry& e = it->second;
        if (!e.surface || e.surface->disposed()) continue;
        if (e.version != e.surface->version() || e.image.isNull()) {
            e.image = image(*e.surface);
            e.version = e.surface->version();
        }
        p.save();
        p.scale(kTwips, kTwips);
        p.setRenderHint(QPainter::SmoothPixmapTransform, highQuality && e.smoothing);
        if (ColorMath::isIdentity(cx))
            p.drawImage(QPointF(0, 0), e.image);
        else
            p.drawImage(QPointF(0, 0), PaintBuilder::transformed(e.image, cx));
        p.restore();
    }
}

QImage ClipBitmaps::image(const avm1::BitmapSurface& s) {
    QImage out(s.width(), s.height(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    for (int y = 0; y < s.height(); ++y)
        std::memcpy(out.scanLine(y), s.pixels().data() + size_t(y) * size_t(s.width()),
                    size_t(s.width()) * sizeof(uint32_t));
    return out;
}

}  // namespace swf
