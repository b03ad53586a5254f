#pragma once

#include <cstdint>
#include <vector>

#include "platform/swf/TagRecords.h"

namespace swf {

// Makes lossless bitmap records from plain pixels.
class BitmapEncoder {
  public:
    // pixels: width*height values 0xAARRGGBB, not premultiplied, row by row.
    static DefineBitsLossless lossless2(uint16_t id, uint16_t width, uint16_t height,
                                        const std::vector<uint32_t>& pixels);
    // pixels: width*height indices into palette (0xAARRGGBB, at most 256).
    static DefineBitsLossless colorMapped2(uint16_t id, uint16_t width, uint16_t height,
                                           const std::vector<uint32_t>& palette,
                                           const std::vector<uint8_t>& pixels);
};

}  // namespace swf
