#include "platform/swf/Mp3Scan.h"

namespace swf {

namespace {
struct FrameHeader {
    int sampleRate = 0;
    int samples = 0;
    size_t length = 0;
    bool stereo = false;
};

// Only layer III: the one MPEG audio layer movies carry and the player
// decodes. MPEG 2 and 2.5 frames hold half as many samples.
std::optional<FrameHeader> readHeader(const uint8_t* p) {
    uint32_t h = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    if ((h >> 21) != 0x7FF) return std::nullopt;
    int version = (h >> 19) & 3;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    int layer = (h >> 17) & 3;    // 1 is layer III
    int bitrateIndex = (h >> 12) & 15;
    int rateIndex = (h >> 10) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kMpeg1Kbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                         112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2Kbps[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                         64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[3][3] = {
        {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    bool mpeg1 = version == 3;
    FrameHeader f;
    f.sampleRate = kRates[version == 0 ? 0 : version - 1][rateIndex];
    f.samples = mpeg1 ? 1152 : 576;
    int kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
    size_t padding = (h >> 9) & 1;
    f.length = size_t(f.samples / 8) * size_t(kbps) * 1000 / size_t(f.sampleRate) + padding;
    f.stereo = ((h >> 6) & 3) != 3;
    return f;
}

// A leading ID3v2 tag: ten bytes of header, then a size in 7-bit bytes,
// then a footer of ten more when its flag says so.
size_t id3Length(const uint8_t* data, size_t size) {
    if (size < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3') return 0;
    size_t body = size_t(data[6] & 0x7F) << 21 | size_t(data[7] & 0x7F) << 14 |
                  size_t(data[8] & 0x7F) << 7 | size_t(data[9] & 0x7F);
    return 10 + body + ((data[5] & 0x10) ? 10 : 0);
}
}  // namespace

std::optional<Mp3Shape> Mp3Scan::scan(const uint8_t* data, size_t size) {
    Mp3Shape shape;
    shape.firstFrame = id3Length(data, size);
    shape.hasId3 = shape.firstFrame > 0;
    size_t at = shape.firstFrame;
    // What follows the last frame (an ID3v1 tag, padding) is not sound.
    while (at + 4 <= size) {
        std::optional<FrameHeader> f = readHeader(data + at);
        if (!f || at + f->length > size) break;
        if (shape.samples == 0) {
            shape.sampleRate = f->sampleRate;
            shape.stereo = f->stereo;
        }
        shape.samples += uint64_t(f->samples);
        at += f->length;
    }
    if (shape.samples == 0) return std::nullopt;
    shape.end = at;
    return shape;
}

}  // namespace swf
