#include "platform/sound/Voice.h"

#include <algorithm>

namespace swf {

namespace {
constexpr int32_t kUnity = 32768;  // an envelope level of full volume
}

Voice::Voice(std::shared_ptr<const PcmFrames> pcm, const SoundInfo& info, uint16_t soundId,
             SoundOwners owners)
    : pcm_(std::move(pcm)), soundId_(soundId), owners_(std::move(owners)) {
    size_t length = pcm_ ? pcm_->size() / 2 : 0;
    end_ = std::min<size_t>(info.outPoint.value_or(length), length);
    begin_ = std::min<size_t>(info.inPoint.value_or(0), end_);
    pos_ = begin_;
    playsLeft_ = std::max<uint32_t>(1, info.loops.value_or(1));
    if (info.envelope) envelope_ = *info.envelope;
}

bool Voice::mixInto(int32_t* acc, size_t frames) {
    const int16_t* pcm = pcm_ ? pcm_->data() : nullptr;
    for (size_t i = 0; i < frames; ++i) {
        if (pos_ >= end_) {
            if (--playsLeft_ == 0 || begin_ == end_) return false;
            pos_ = begin_;
        }
        int32_t left = kUnity, right = kUnity;
        if (!envelope_.empty()) gains(played_, left, right);
        acc[2 * i] += pcm[2 * pos_] * left / kUnity;
        acc[2 * i + 1] += pcm[2 * pos_ + 1] * right / kUnity;
        ++pos_, ++played_;
    }
    return pos_ < end_ || playsLeft_ > 1;
}

// Levels between two points are joined by a straight line; before the first
// and after the last they hold.
void Voice::gains(uint64_t at, int32_t& left, int32_t& right) const {
    auto next = std::find_if(envelope_.begin(), envelope_.end(),
                             [at](const EnvelopePoint& p) { return p.position > at; });
    if (next == envelope_.begin()) {
        left = next->left, right = next->right;
        return;
    }
    auto prev = next - 1;
    if (next == envelope_.end()) {
        left = prev->left, right = prev->right;
        return;
    }
    int64_t span = int64_t(next->position) - prev->position, done = int64_t(at) - prev->position;
    left = static_cast<int32_t>(prev->left + (int64_t(next->left) - prev->left) * done / span);
    right = static_cast<int32_t>(prev->right + (int64_t(next->right) - prev->right) * done / span);
}

}  // namespace swf
