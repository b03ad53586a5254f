#pragma once

#include <string>

#include "platform/swf/TagRecords.h"

namespace swf {

// Inflates the compressed part of CWS and ZWS movies. Never produces more than
// `expected` bytes, whatever the stream holds; a stream that ends early or
// breaks yields what came before the break and says why in `problem`.
class Decompressor {
  public:
    static Bytes zlib(const uint8_t* data, size_t size, size_t expected, std::string& problem);
    // props: the 5 LZMA property bytes; data: the raw LZMA1 stream.
    static Bytes lzma(const uint8_t* props, const uint8_t* data, size_t size, size_t expected,
                      std::string& problem);
};

}  // namespace swf
