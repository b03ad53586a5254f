#pragma once

#include <cstdint>
#include <string>

#include "platform/swf/TagRecords.h"

namespace swf {

// Appends bytes and bit fields in the file's order: little-endian integers,
// bit fields from the most significant bit. A byte write first flushes any
// partly filled byte, as the format aligns every byte field.
class BitWriter {
  public:
    void u8(uint32_t v);
    void u16(uint32_t v);
    void s16(int32_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void encodedU32(uint32_t v);
    void bytes(const Bytes& b);
    void string(const std::string& s);  // NUL-terminated

    void ub(uint32_t v, int bits);
    void sb(int32_t v, int bits);
    void fb(double v, int bits) { sb(toFixed16(v), bits); }
    void align();

    void rect(const Rect& r);
    void rgb(const Rgba& c);
    void rgba(const Rgba& c);
    void matrix(const Matrix& m);
    void colorTransform(const ColorTransform& cx, bool withAlpha);

    const Bytes& data();
    size_t size() const { return out_.size(); }

    // Bits a signed or unsigned bit field needs to hold v.
    static int signedBits(int64_t v);
    static int unsignedBits(uint64_t v);
    static int32_t toFixed16(double v);
    static int32_t toFixed8(double v);

  private:
    Bytes out_;
    uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

}  // namespace swf
