#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/swf/SoundRecords.h"

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace swf {

// Decodes one sound's bytes in its own coding (libavcodec) and turns them
// into 44.1 kHz interleaved stereo 16-bit frames (libswresample). One
// decoder serves a whole event sound or every block of one stream, so a
// stream's MP3 frames may lean on the ones before. Damaged data costs what
// cannot be decoded, never more: decode() then reports false and keeps the
// frames it did get.
class SoundDecoder {
  public:
    static constexpr int kRate = 44'100;

    explicit SoundDecoder(const SoundFormat& format);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // False when the coding is unknown or its decoder missing.
    bool valid() const { return codec_ != nullptr; }
    // Appends at most maxFrames frames decoded from the bytes to out.
    bool decode(const uint8_t* data, size_t size, std::vector<int16_t>& out, size_t maxFrames);
    // Drains what the decoder and resampler still hold: the end of an event
    // sound, or of a stream that is over.
    bool finish(std::vector<int16_t>& out, size_t maxFrames);
    // What went wrong last, for the movie's problems.
    const std::string& problem() const { return problem_; }
    // The rate the coding's samples are at.
    static int sourceRate(const SoundFormat& format);

  private:
    bool open(const SoundFormat& format);
    bool sendPacket(const uint8_t* data, size_t size, std::vector<int16_t>& out, size_t maxFrames);
    bool receive(std::vector<int16_t>& out, size_t maxFrames);
    bool prepareResampler();
    bool convert(const uint8_t** in, int inFrames, std::vector<int16_t>& out, size_t maxFrames);
    void fail(const std::string& what);

    AVCodecContext* codec_ = nullptr;
    AVCodecParserContext* parser_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* swr_ = nullptr;
    size_t fixedPacket_ = 0;  // Nellymoser: fixed-size blocks
    bool adpcm_ = false;
    int inChannels_ = 0, inRate_ = 0, inFormat_ = -1, outChannels_ = 2;
    std::vector<uint8_t> padded_;
    std::vector<int16_t> converted_;
    int errors_ = 0;
    std::string problem_;
};

}  // namespace swf
