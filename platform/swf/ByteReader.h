#pragma once

#include <cstdint>
#include <string>

#include "platform/swf/Geometry.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// A cursor over one slice of bytes that cannot read past the slice: a read
// beyond it throws SwfError. Tags are each read from their own slice.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& b) : ByteReader(b.data(), b.size()) {}

    uint8_t u8();
    uint16_t u16();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    uint32_t encodedU32();
    Bytes bytes(size_t n);
    Bytes rest() { return bytes(remaining()); }
    std::string string();  // NUL-terminated
    std::string fixedString(size_t n);
    // The next n bytes as a reader of their own; this one moves past them.
    ByteReader slice(size_t n);
    void skip(size_t n);

    Rect rect();
    Rgba rgb();
    Rgba rgba();
    Matrix matrix();
    ColorTransform colorTransform(bool withAlpha);

    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }
    void seek(size_t pos);

  private:
    void need(size_t n) const;

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace swf
