#include "platform/swf/ByteReader.h"

#include <cstring>

#include "platform/swf/BitReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

void ByteReader::need(size_t n) const {
    if (n > size_ - pos_) {
        throw SwfError("needs " + std::to_string(n) + " bytes, " + std::to_string(size_ - pos_) +
                       " left");
    }
}

uint8_t ByteReader::u8() {
    need(1);
    return data_[pos_++];
}

uint16_t ByteReader::u16() {
    need(2);
    uint16_t v = data_[pos_] | data_[pos_ + 1] << 8;
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32() {
    uint32_t lo = u16();
    return lo | uint32_t(u16()) << 16;
}

uint32_t ByteReader::encodedU32() {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = u8();
        v |= uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return v;
}

Bytes ByteReader::bytes(size_t n) {
    need(n);
    Bytes out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
}

std::string ByteReader::string() {
    const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
    if (!end) throw SwfError("string without its terminating zero");
    size_t n = static_cast<const uint8_t*>(end) - (data_ + pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n + 1;
    return s;
}

std::string ByteReader::fixedString(size_t n) {
    need(n);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    // Some writers count the terminating zero in the length.
    if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
    return s;
}

ByteReader ByteReader::slice(size_t n) {
    need(n);
    ByteReader r(data_ + pos_, n);
    pos_ += n;
    return r;
}

void ByteReader::skip(size_t n) {
    need(n);
    pos_ += n;
}

void ByteReader::seek(size_t pos) {
    if (pos > size_) throw SwfError("offset " + std::to_string(pos) + " past the end");
    pos_ = pos;
}

Rect ByteReader::rect() {
    BitReader bits(*this);
    int n = bits.ub(5);
    Rect r;
    r.xMin = bits.sb(n);
    r.xMax = bits.sb(n);
    r.yMin = bits.sb(n);
    r.yMax = bits.sb(n);
    return r;
}

Rgba ByteReader::rgb() {
    need(3);
    Rgba c{data_[pos_], data_[pos_ + 1], data_[pos_ + 2], 255};
    pos_ += 3;
    return c;
}

Rgba ByteReader::rgba() {
    Rgba c = rgb();
    c.a = u8();
    return c;
}

Matrix ByteReader::matrix() {
    BitReader bits(*this);
    Matrix m;
    if (bits.flag()) {
        int n = bits.ub(5);
        m.a = bits.fb(n);
        m.d = bits.fb(n);
    }
    if (bits.flag()) {
        int n = bits.ub(5);
        m.b = bits.fb(n);
        m.c = bits.fb(n);
    }
    int n = bits.ub(5);
    m.tx = bits.sb(n);
    m.ty = bits.sb(n);
    return m;
}

ColorTransform ByteReader::colorTransform(bool withAlpha) {
    BitReader bits(*this);
    bool hasAdd = bits.flag(), hasMul = bits.flag();
    int n = bits.ub(4);
    ColorTransform cx;
    int16_t* mul[] = {&cx.rMul, &cx.gMul, &cx.bMul, &cx.aMul};
    int16_t* add[] = {&cx.rAdd, &cx.gAdd, &cx.bAdd, &cx.aAdd};
    int count = withAlpha ? 4 : 3;
    for (int i = 0; hasMul && i < count; ++i) *mul[i] = static_cast<int16_t>(bits.sb(n));
    for (int i = 0; hasAdd && i < count; ++i) *add[i] = static_cast<int16_t>(bits.sb(n));
    return cx;
}

}  // namespace swf
