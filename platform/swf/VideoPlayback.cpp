#include "platform/swf/VideoPlayback.h"

#include <algorithm>

#include "platform/swf/Limits.h"

namespace swf {

namespace {
constexpr size_t kMaxProblems = 100;

const Bytes& firstFrame(const VideoDef& v) {
    static const Bytes none;
    return v.frames.empty() ? none : v.frames.begin()->second;
}
}  // namespace

// The first coded frame starts every decoding, whatever it says of itself.
VideoPlayback::VideoPlayback(const VideoDef& video)
    : video_(video), decoder_(video.stream, firstFrame(video)) {
    for (const auto& [n, data] : video.frames)
        if (keys_.empty() || VideoDecoder::isKeyFrame(video.stream.codec, data)) keys_.push_back(n);
}

const QImage* VideoPlayback::picture(uint16_t n) {
    if (!video_.usable || !decoder_.ok()) return nullptr;
    auto target = video_.frames.upper_bound(n);
    if (target == video_.frames.begin()) return nullptr;
    --target;
    if (decoded_ != int(target->first)) {
        auto at = startFor(target);
        for (int budget = Limits::kMaxVideoDecodesPerDraw; budget > 0; --budget, ++at) {
            bool key = std::binary_search(keys_.begin(), keys_.end(), at->first);
            if (!decoder_.decode(at->second, key, picture_) && problems_.size() < kMaxProblems)
                problems_.push_back("video " + std::to_string(video_.stream.id) + " frame " +
                                    std::to_string(at->first) + " is damaged: skipped");
            decoded_ = at->first;
            if (at == target) break;
        }
    }
    return picture_.isNull() ? nullptr : &picture_;
}

// Where to decode from: on from the last frame decoded when no key frame
// lies between it and the target, else from the key frame before the target.
VideoPlayback::Frames::const_iterator VideoPlayback::startFor(Frames::const_iterator target) {
    auto key = std::upper_bound(keys_.begin(), keys_.end(), target->first);
    uint16_t from = *std::prev(key);
    if (decoded_ >= int(from) && decoded_ < int(target->first))
        return video_.frames.upper_bound(uint16_t(decoded_));
    decoder_.restart();
    return video_.frames.find(from);
}

}  // namespace swf
