#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/swf/SoundRecords.h"

namespace swf {

// Codes mono 16-bit samples as MP3 frames through libmp3lame, at a constant
// bit rate: plain frames with no tag frame or ID3 header, as a movie's
// sound keeps them. The same samples always give the same bytes.
class Mp3Encoder {
  public:
    struct Coded {
        Bytes frames;
        // Samples a decoder gives before the first of ours: the encoder's
        // delay plus the usual decoder delay of 529.
        uint16_t delay = 0;
    };

    // `rate` is one of the movie rates MP3 allows: 11025, 22050, 44100.
    // Throws std::invalid_argument for another rate, std::runtime_error
    // when the library refuses.
    static Coded encode(const std::vector<int16_t>& samples, int rate, int kbps);
    // "LAME 3.100": part of what decides the bytes.
    static std::string version();
};

}  // namespace swf
