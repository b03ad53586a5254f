#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf {

// The sound of one timeline's stream: frames arrive block by block as the
// timeline enters its frames and are played in order; when none are
// waiting it is silent. Blocks of coded sound do not each hold exactly one
// frame's worth (MP3 frames fall unevenly), so the stream first gathers
// `prebuffer` frames and then plays on without gaps.
class StreamVoice {
  public:
    void append(const std::vector<int16_t>& frames, size_t prebuffer);
    void mixInto(int32_t* acc, size_t frames);
    // Frames appended and not yet played.
    size_t queued() const { return (buffer_.size() - read_) / 2; }
    // Frames played since the stream began.
    uint64_t played() const { return played_; }

  private:
    std::vector<int16_t> buffer_;
    size_t read_ = 0;
    size_t prebuffer_ = 0;
    bool started_ = false;
    uint64_t played_ = 0;
};

}  // namespace swf
