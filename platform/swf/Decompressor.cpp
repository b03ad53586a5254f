#include "platform/swf/Decompressor.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace swf {

namespace {
// The output grows with what the stream delivers rather than with what the
// header claims, so a lying length costs no memory up front.
size_t nextSize(size_t done, size_t inputSize, size_t expected) {
    size_t want = std::max<size_t>({done * 2, inputSize * 4, 1 << 16});
    return std::min(want, expected);
}
}  // namespace

Bytes Decompressor::zlib(const uint8_t* data, size_t size, size_t expected, std::string& problem) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        problem = "zlib failed to start";
        return {};
    }
    Bytes out;
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < expected) {
        size_t done = out.size();
        out.resize(nextSize(done, size, expected));
        z.next_out = out.data() + done;
        z.avail_out = static_cast<uInt>(out.size() - done);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_out != 0) break;  // input exhausted
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    inflateEnd(&z);
    if (out.size() < expected)
        problem = "zlib data ends or breaks after " + std::to_string(out.size()) + " bytes";
    return out;
}

Bytes Decompressor::lzma(const uint8_t* props, const uint8_t* data, size_t size, size_t expected,
                         std::string& problem) {
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, props, 5) != LZMA_OK) {
        problem = "bad LZMA properties";
        return {};
    }
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The dictionary never needs to exceed the output; a hostile header may
    // ask for gigabytes.
    options->dict_size = static_cast<uint32_t>(std::clamp<size_t>(
        options->dict_size, LZMA_DICT_SIZE_MIN, std::max<size_t>(expected, LZMA_DICT_SIZE_MIN)));
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(*options, expected);
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret rc = lzma_raw_decoder(&strm, filters);
    std::free(options);
    if (rc != LZMA_OK) {
        problem = "LZMA decoder failed to start";
        return {};
    }
    Bytes out;
    strm.next_in = data;
    strm.avail_in = size;
    rc = LZMA_OK;
    while (rc == LZMA_OK && out.size() < expected) {
        size_t done = out.size();
        out.resize(nextSize(done, size, expected));
        strm.next_out = out.data() + done;
        strm.avail_out = out.size() - done;
        rc = lzma_code(&strm, LZMA_FINISH);
        out.resize(out.size() - strm.avail_out);
    }
    lzma_end(&strm);
    if (out.size() < expected)
        problem = "LZMA data ends or breaks after " + std::to_string(out.size()) + " bytes";
    return out;
}

}  // namespace swf
