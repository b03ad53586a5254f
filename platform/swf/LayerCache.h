#pragma once

#include <QImage>
#include <QTransform>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "platform/swf/ColorMath.h"

namespace swf {

// Pictures of shapes drawn the same way frame after frame: the outline of
// a character that a stroke-order movie keeps still while its strokes
// animate. A shape is pictured the second frame in a row it is drawn with
// the same device transform and colour transform, and the picture is
// copied from then on. Pictures unused for a frame are dropped; their total
// size is capped.
class LayerCache {
  public:
    struct Key {
        const void* shape;
        std::array<qreal, 6> transform;
        std::array<float, 8> color;
        bool highQuality;
        uint64_t variant;  // what else decides the picture: ratio, filters, blend
        auto operator<=>(const Key&) const = default;
    };
    static Key keyOf(const void* shape, const QTransform& t, const CxForm& cx, bool high,
                     uint64_t variant = 0);

    // A picture for the key, or null; `seenBefore` tells whether the key was
    // drawn last frame (and so deserves a picture now).
    const QImage* find(const Key& key, QPoint& at, bool& seenBefore);
    // Stores a picture; returns false when it would pass the size cap.
    bool store(const Key& key, QImage image, QPoint at);
    void markSeen(const Key& key);
    // Call once per frame drawn: drops what the last frame did not use.
    void nextFrame();

    static constexpr qint64 kMaxBytes = 64ll << 20;
    static constexpr qint64 kMaxPixelsPerPicture = 2ll << 20;

  private:
    struct Entry {
        QImage image;
        QPoint at;
        uint64_t lastUsed = 0;
    };
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
    qint64 bytes_ = 0;
};

}  // namespace swf
