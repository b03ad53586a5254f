/*
 * Assembles a complete movie file in memory. Tags gather in order through add, and finish works on
 * copies of the header and tags, so it can be called again after more tags are added. The stage,
 * rate, frame count and tags form one block that is compressed as a whole, behind an uncompressed
 * signature, version and length.
 */
#include "tools/swfwriter/SwfWriter.h"

#include <lzma.h>
#include <zlib.h>

#include <stdexcept>

#include "tools/swfwriter/BitWriter.h"
#include "tools/swfwriter/TagEncoder.h"

namespace swf {

SwfWriter& SwfWriter::add(TagValue tag) {
    tags_.push_back(std::move(tag));
    return *this;
}

Bytes SwfWriter::finish() const {
    MovieHeader h = header_;
    h.frameCount = 0;
    // Only top-level ShowFrame tags count; those inside a sprite belong to the sprite.
    for (const auto& t : tags_) h.frameCount += std::holds_alternative<ShowFrame>(t);
    std::vector<TagValue> tags = tags_;
    if (tags.empty() || !std::holds_alternative<End>(tags.back())) tags.push_back(End{});
    return encodeMovie(h, tags);
}

Bytes SwfWriter::encodeMovie(const MovieHeader& header, const std::vector<TagValue>& tags) {
    BitWriter body;
    body.rect(header.stage);
    body.u16(static_cast<uint16_t>(BitWriter::toFixed8(header.frameRate)));
    body.u16(header.frameCount);
    for (const auto& t : tags) body.bytes(TagEncoder::encode(t));
    Bytes rest = body.data();

    BitWriter w;
    const char* sig = header.compression == Compression::Zlib   ? "CWS"
                      : header.compression == Compression::Lzma ? "ZWS"
                                                                : "FWS";
    w.bytes(Bytes(sig, sig + 3));
    w.u8(header.version);
    // The length is that of the uncompressed file: the 8 added bytes are signature (3), version
    // (1) and this field (4).
    w.u32(static_cast<uint32_t>(rest.size() + 8));
    if (header.compression == Compression::Zlib) {
        w.bytes(zlibCompress(rest));
    } else if (header.compression == Compression::Lzma) {
        Bytes packed = lzmaCompress(rest);
        // The packed length leaves out the 5 property bytes: 1005 packed bytes are recorded as
        // 1000.
        w.u32(static_cast<uint32_t>(packed.size() - 5));
        w.bytes(packed);
    } else {
        w.bytes(rest);
    }
    return w.data();
}

Bytes SwfWriter::zlibCompress(const Bytes& data) {
    // compressBound gives the worst case, so the output fits; compress2 then sets size to the
    // bytes really used.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), 9) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

// The .lzma container holds 5 property bytes and an 8-byte size; the movie
// keeps the properties and drops the size, as its header has the length.
Bytes SwfWriter::lzmaCompress(const Bytes& data) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&strm, &options) != LZMA_OK)
        throw std::runtime_error("LZMA encoder failed to start");
    Bytes out(data.size() + data.size() / 2 + 1024);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    // All input goes in with a single call. If the output buffer were too small, the result would
    // not be LZMA_STREAM_END and the check below throws.
    lzma_ret rc = lzma_code(&strm, LZMA_FINISH);
    size_t written = out.size() - strm.avail_out;
    // Released before the result is checked, so the failure path frees the encoder too.
    lzma_end(&strm);
    if (rc != LZMA_STREAM_END) throw std::runtime_error("LZMA compression failed");
    out.resize(written);
    out.erase(out.begin() + 5, out.begin() + 13);
    return out;
}

}  // namespace swf
