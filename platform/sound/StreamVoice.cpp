#include "platform/sound/StreamVoice.h"

#include <algorithm>

namespace swf {

void StreamVoice::append(const std::vector<int16_t>& frames, size_t prebuffer) {
    if (!started_) prebuffer_ = prebuffer;
    // Played frames are dropped once they make up most of the buffer.
    if (read_ > 0 && read_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_));
        read_ = 0;
    }
    buffer_.insert(buffer_.end(), frames.begin(), frames.end());
}

void StreamVoice::mixInto(int32_t* acc, size_t frames) {
    if (!started_ && queued() < prebuffer_) return;
    started_ = true;
    size_t n = std::min(frames, queued());
    for (size_t i = 0; i < 2 * n; ++i) acc[i] += buffer_[read_ + i];
    read_ += 2 * n;
    played_ += n;
}

}  // namespace swf
