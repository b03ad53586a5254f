#pragma once

#include <QByteArray>
#include <memory>

#include "platform/swf/Movie.h"

namespace swf {

// A JPEG, PNG or GIF file loaded into a clip plays as a movie of one frame
// that shows the picture at the clip's origin, a pixel to a pixel.
class ImageMovie {
  public:
    // Null when the bytes are no picture the player decodes, or one larger
    // than the bitmap limits allow.
    static std::shared_ptr<const Movie> make(const QByteArray& bytes, uint8_t version);
};

}  // namespace swf
