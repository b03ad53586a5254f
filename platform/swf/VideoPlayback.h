#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/swf/Movie.h"
#include "platform/swf/VideoDecoder.h"

namespace swf {

// The pictures of one video stream as its placements ask for them by frame
// number. Going forward decodes the frames between; going back, or past a
// key frame, starts again at the last key frame before the one wanted.
class VideoPlayback {
  public:
    explicit VideoPlayback(const VideoDef& video);

    // The picture of frame `n`, or of the last coded frame before it; null
    // when there is none yet. A long way to go is covered over several
    // calls, a bounded number of frames each.
    const QImage* picture(uint16_t n);
    // Damaged frames met so far, one line each.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    using Frames = std::map<uint16_t, Bytes>;
    Frames::const_iterator startFor(Frames::const_iterator target);

    const VideoDef& video_;
    VideoDecoder decoder_;
    std::vector<uint16_t> keys_;  // key frames' numbers, ascending
    int decoded_ = -1;            // the last frame given to the decoder
    QImage picture_;
    std::vector<std::string> problems_;
};

}  // namespace swf
