/*
 * Packs plain ARGB pixels, or a palette and its indices, into the zlib-compressed body of a
 * version 2 lossless bitmap, checking the counts first and premultiplying the colours on the way.
 */
#include "tools/swfwriter/BitmapEncoder.h"

#include <stdexcept>

#include "tools/swfwriter/SwfWriter.h"

namespace swf {

namespace {
// The format stores alpha bitmaps premultiplied.
void putPremultiplied(Bytes& out, uint32_t argb) {
    // Bytes go out as A, R, G, B, and the division truncates: 0x80FF8000 has alpha 128, so red 255
    // becomes 128 and green 128 becomes 64.
    uint32_t a = argb >> 24;
    out.push_back(static_cast<uint8_t>(a));
    for (int shift : {16, 8, 0})
        out.push_back(static_cast<uint8_t>(((argb >> shift) & 0xFF) * a / 255));
}
}  // namespace

DefineBitsLossless BitmapEncoder::lossless2(uint16_t id, uint16_t width, uint16_t height,
                                            const std::vector<uint32_t>& pixels) {
    // size_t keeps the product from overflowing int, which 65535 x 65535 would.
    if (pixels.size() != size_t(width) * height) throw std::invalid_argument("pixel count");
    Bytes raw;
    raw.reserve(pixels.size() * 4);
    for (uint32_t p : pixels) putPremultiplied(raw, p);
    return {2, id, LosslessFormat::Rgb32, width, height, 0, SwfWriter::zlibCompress(raw)};
}

DefineBitsLossless BitmapEncoder::colorMapped2(uint16_t id, uint16_t width, uint16_t height,
                                               const std::vector<uint32_t>& palette,
                                               const std::vector<uint8_t>& pixels) {
    // One-byte indices can reach no more than 256 entries.
    if (palette.empty() || palette.size() > 256 || pixels.size() != size_t(width) * height)
        throw std::invalid_argument("palette or pixel count");
    Bytes raw;
    for (uint32_t c : palette) {
        // Colour-mapped entries are RGBA, in that order.
        Bytes argb;
        putPremultiplied(argb, c);
        // putPremultiplied() puts alpha first, so it is moved to the end here.
        raw.insert(raw.end(), {argb[1], argb[2], argb[3], argb[0]});
    }
    // Width 5 gives a stride of 8, so three zero bytes follow each row; width 8 needs none.
    size_t stride = (width + 3) & ~size_t(3);  // rows are padded to 32 bits
    for (uint16_t y = 0; y < height; ++y) {
        raw.insert(raw.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
        raw.insert(raw.end(), stride - width, 0);
    }
    return {2,
            id,
            LosslessFormat::ColorMapped8,
            width,
            height,
            static_cast<uint16_t>(palette.size()),
            SwfWriter::zlibCompress(raw)};
}

}  // namespace swf
