#include "platform/swf/BitReader.h"

namespace swf {

uint32_t BitReader::ub(int bits) {
    uint32_t v = 0;
    for (int i = 0; i < bits; ++i) {
        if (left_ == 0) {
            byte_ = bytes_.u8();
            left_ = 8;
        }
        --left_;
        v = (v << 1) | ((byte_ >> left_) & 1);
    }
    return v;
}

int32_t BitReader::sb(int bits) {
    if (bits == 0) return 0;
    uint32_t v = ub(bits);
    // Sign-extend from the field's top bit.
    if (bits < 32 && (v >> (bits - 1)) & 1) v |= ~0u << bits;
    return static_cast<int32_t>(v);
}

}  // namespace swf
