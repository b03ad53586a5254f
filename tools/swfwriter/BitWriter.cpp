/*
 * Writes the integers, bit fields and compound records of the SWF format into a growing byte
 * buffer. Bits collect in pending_ until eight make a byte; byte-sized writes call align() first,
 * so going from bits to bytes pads with zeros. rect(), matrix() and colorTransform() measure their
 * values with signedBits(), write that width and then the values. Take the result from data(), as
 * size() leaves out a byte still being filled.
 */
#include "tools/swfwriter/BitWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace swf {

void BitWriter::u8(uint32_t v) {
    align();
    out_.push_back(static_cast<uint8_t>(v));
}

void BitWriter::u16(uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
}

void BitWriter::u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void BitWriter::encodedU32(uint32_t v) {
    // Seven bits to a byte, low group first, with the high bit set while more follow: 300 gives AC
    // 02. The body runs once even for 0, which gives one zero byte.
    do {
        uint32_t byte = v & 0x7F;
        v >>= 7;
        u8(v ? byte | 0x80 : byte);
    } while (v);
}

void BitWriter::bytes(const Bytes& b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
}

void BitWriter::string(const std::string& s) {
    align();
    out_.insert(out_.end(), s.begin(), s.end());
    out_.push_back(0);
}

void BitWriter::ub(uint32_t v, int bits) {
    // Bits of v above the width are dropped, which sb() relies on for negative values. A width of
    // 0 writes nothing.
    for (int i = bits - 1; i >= 0; --i) {
        pending_ = (pending_ << 1) | ((v >> i) & 1);
        if (++pendingBits_ == 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void BitWriter::sb(int32_t v, int bits) {
    // Too narrow a field would cut off the sign and read back as another number.
    if (bits < signedBits(v)) throw std::invalid_argument("value does not fit its bit field");
    ub(static_cast<uint32_t>(v), bits);
}

void BitWriter::align() {
    if (pendingBits_ > 0) ub(0, 8 - pendingBits_);
}

void BitWriter::rect(const Rect& r) {
    int bits =
        std::max({signedBits(r.xMin), signedBits(r.xMax), signedBits(r.yMin), signedBits(r.yMax)});
    ub(bits, 5);
    sb(r.xMin, bits);
    sb(r.xMax, bits);
    sb(r.yMin, bits);
    sb(r.yMax, bits);
    align();
}

void BitWriter::rgb(const Rgba& c) {
    u8(c.r);
    u8(c.g);
    u8(c.b);
}

void BitWriter::rgba(const Rgba& c) {
    rgb(c);
    u8(c.a);
}

void BitWriter::matrix(const Matrix& m) {
    align();
    // A scale of 1 is what a reader assumes when the flag is clear. If either a or d differs, both
    // are written.
    bool scale = m.a != 1 || m.d != 1;
    ub(scale, 1);
    if (scale) {
        int bits = std::max(signedBits(toFixed16(m.a)), signedBits(toFixed16(m.d)));
        ub(bits, 5);
        fb(m.a, bits);
        fb(m.d, bits);
    }
    bool rotate = m.b != 0 || m.c != 0;
    ub(rotate, 1);
    if (rotate) {
        int bits = std::max(signedBits(toFixed16(m.b)), signedBits(toFixed16(m.c)));
        ub(bits, 5);
        fb(m.b, bits);
        fb(m.c, bits);
    }
    // The translation has no flag: without movement the width is 0 and no value bits follow.
    int bits = std::max(signedBits(m.tx), signedBits(m.ty));
    ub(bits, 5);
    sb(m.tx, bits);
    sb(m.ty, bits);
    align();
}

void BitWriter::colorTransform(const ColorTransform& cx, bool withAlpha) {
    align();
    int n = withAlpha ? 4 : 3;
    const int16_t mul[] = {cx.rMul, cx.gMul, cx.bMul, cx.aMul};
    const int16_t add[] = {cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd};
    bool hasMul = false, hasAdd = false;
    int bits = 0;
    for (int i = 0; i < n; ++i) {
        // 256 stands for a factor of 1.0, so it counts as no change.
        hasMul |= mul[i] != 256;
        hasAdd |= add[i] != 0;
    }
    for (int i = 0; i < n; ++i) {
        if (hasMul) bits = std::max(bits, signedBits(mul[i]));
        if (hasAdd) bits = std::max(bits, signedBits(add[i]));
    }
    // The add flag comes before the multiply flag, yet the multiply values are written first.
    ub(hasAdd, 1);
    ub(hasMul, 1);
    ub(bits, 4);
    for (int i = 0; hasMul && i < n; ++i) sb(mul[i], bits);
    for (int i = 0; hasAdd && i < n; ++i) sb(add[i], bits);
    align();
}

const Bytes& BitWriter::data() {
    align();
    return out_;
}

int BitWriter::signedBits(int64_t v) {
    if (v == 0) return 0;
    // The extra bit is the sign. ~v brings negatives onto the same scale, so 255 and -256 both
    // need 9 bits and -1 needs 1.
    return unsignedBits(static_cast<uint64_t>(v >= 0 ? v : ~v)) + 1;
}

int BitWriter::unsignedBits(uint64_t v) {
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

int32_t BitWriter::toFixed16(double v) {
    // 16.16 fixed point, rounded to nearest: 1.5 gives 98304.
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

int32_t BitWriter::toFixed8(double v) {
    return static_cast<int32_t>(std::lround(v * 256.0));
}

}  // namespace swf
