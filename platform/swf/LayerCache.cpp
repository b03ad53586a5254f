/*
 * Keeps pictures by key and counts their bytes against a cap. markSeen makes an entry with a null
 * picture, so a later find returns null but sets seenBefore, and store can then fill that entry.
 * All three stamp the entry with the current frame, which nextFrame uses to drop stale ones.
 */
#include "platform/swf/LayerCache.h"

namespace swf {

LayerCache::Key LayerCache::keyOf(const void* shape, const QTransform& t, const CxForm& cx,
                                  bool high, uint64_t variant) {
    return {
        shape,
        {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()},
        {cx.mul[0], cx.mul[1], cx.mul[2], cx.mul[3], cx.add[0], cx.add[1], cx.add[2], cx.add[3]},
        high,
        variant};
}

const QImage* LayerCache::find(const Key& key, QPoint& at, bool& seenBefore) {
    auto it = entries_.find(key);
    seenBefore = it != entries_.end();
    if (!seenBefore) return nullptr;
    it->second.lastUsed = frame_;
    at = it->second.at;
    return it->second.image.isNull() ? nullptr : &it->second.image;
}

bool LayerCache::store(const Key& key, QImage image, QPoint at) {
    qint64 size = image.sizeInBytes();
    if (bytes_ + size > kMaxBytes) return false;
    Entry& e = entries_[key];
    // Counts only the difference from the picture being replaced, so it must run before the entry
    // is overwritten.
    bytes_ += size - e.image.sizeInBytes();
    e = Entry{std::move(image), at, frame_};
    return true;
}

void LayerCache::markSeen(const Key& key) {
    entries_[key].lastUsed = frame_;
}

void LayerCache::nextFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry stamped 4 survives the call made at frame 4 and goes at frame 5 if unused.
        if (it->second.lastUsed < frame_) {
            bytes_ -= it->second.image.sizeInBytes();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace swf
