#include "platform/swf/avm1/ActionDecoder.h"

#include <cstring>

namespace swf::avm1 {

bool ActionDecoder::decode(const std::vector<uint8_t>& code, size_t pc, size_t end,
                           DecodedAction& out) {
    end = std::min(end, code.size());
    if (pc >= end) return false;
    out.code = code[pc];
    if (out.code < 0x80) {
        out.payload = pc + 1;
        out.length = 0;
        out.next = pc + 1;
        return true;
    }
    if (pc + 3 > end) return false;
    out.length = size_t(code[pc + 1]) | size_t(code[pc + 2]) << 8;
    out.payload = pc + 3;
    out.next = out.payload + out.length;
    return out.next <= end;
}

uint8_t PayloadReader::u8() {
    if (pos_ + 1 > end_) {
        bad_ = true;
        return 0;
    }
    return code_[pos_++];
}

uint16_t PayloadReader::u16() {
    uint16_t lo = u8();
    return uint16_t(lo | u8() << 8);
}

uint32_t PayloadReader::u32() {
    uint32_t lo = u16();
    return lo | uint32_t(u16()) << 16;
}

float PayloadReader::f32() {
    uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double PayloadReader::f64() {
    uint64_t hi = u32();
    uint64_t bits = hi << 32 | u32();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// Version 6 on, strings are UTF-8; before, the player read them in the
// system's code page, which for the movies we meet is Latin-1.
QString PayloadReader::string(int version) {
    size_t start = pos_;
    while (pos_ < end_ && code_[pos_] != 0) ++pos_;
    if (pos_ >= end_) {
        bad_ = true;
        return {};
    }
    auto text = reinterpret_cast<const char*>(code_.data() + start);
    qsizetype n = qsizetype(pos_ - start);
    ++pos_;
    return version >= 6 ? QString::fromUtf8(text, n) : QString::fromLatin1(text, n);
}

}  // namespace swf::avm1
