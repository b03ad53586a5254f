#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace swf {

// The shape of an MPEG audio layer III file: what a movie needs to know of
// a sound file it loads before anything decodes it.
struct Mp3Shape {
    int sampleRate = 0;
    bool stereo = false;
    uint64_t samples = 0;   // per channel, every frame counted
    size_t firstFrame = 0;  // past a leading ID3v2 tag
    size_t end = 0;         // past the last whole frame
    bool hasId3 = false;
    double milliseconds() const { return sampleRate ? samples * 1000.0 / sampleRate : 0; }
};

// Walks the frame headers of an MP3 file.
class Mp3Scan {
  public:
    // The file's shape, or none when it holds no layer III frame.
    static std::optional<Mp3Shape> scan(const uint8_t* data, size_t size);
};

}  // namespace swf
