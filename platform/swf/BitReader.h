#pragma once

#include <cstdint>

#include "platform/swf/ByteReader.h"

namespace swf {

// Reads bit fields, most significant bit first, from a ByteReader. It takes
// whole bytes from it as needed, so dropping it aligns to the next byte.
class BitReader {
  public:
    explicit BitReader(ByteReader& bytes) : bytes_(bytes) {}
    uint32_t ub(int bits);
    int32_t sb(int bits);
    double fb(int bits) { return sb(bits) / 65536.0; }
    bool flag() { return ub(1) != 0; }
    // Drops the rest of the current byte.
    void align() { left_ = 0; }

  private:
    ByteReader& bytes_;
    uint32_t byte_ = 0;
    int left_ = 0;
};

}  // namespace swf
