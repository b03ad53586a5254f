#pragma once

#include <QPainter>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/swf/ColorMath.h"
#include "platform/swf/VideoPlayback.h"

namespace swf {

// Draws placed videos: the picture of the frame the placement's ratio
// names, over the stream's width x height pixels in the object's space.
// Each stream keeps one decoder, however often it is placed.
class VideoPainter {
  public:
    void draw(QPainter& p, const VideoDef& video, uint16_t frame, const CxForm& cx, bool high);
    // The damaged frames the videos met, one line each.
    std::vector<std::string> problems() const;

  private:
    std::map<const VideoDef*, std::unique_ptr<VideoPlayback>> playing_;
};

}  // namespace swf
