#pragma once

#include <vector>

#include "platform/swf/TagRecords.h"

namespace swf {

// Builds a whole movie file from typed records, for test fixtures and the
// sample movies. Usage:
//   SwfWriter w({.compression = Compression::Zlib, .stage = {0, 20120, 0, 13080},
//                .frameRate = 12});
//   w.add(SetBackgroundColor{{255, 255, 255}});
//   w.add(DefineShape{...}); w.add(PlaceObject{...}); w.add(ShowFrame{});
//   Bytes file = w.finish();
class SwfWriter {
  public:
    explicit SwfWriter(MovieHeader header) : header_(header) {}

    SwfWriter& add(TagValue tag);
    // The file: header (frame count from the ShowFrame tags, file length
    // computed), the tags and a closing End, compressed as the header asks.
    Bytes finish() const;

    // The file for exactly this header and these tags, the header's frame
    // count kept as given (fixtures that lie about it use this).
    static Bytes encodeMovie(const MovieHeader& header, const std::vector<TagValue>& tags);
    static Bytes zlibCompress(const Bytes& data);
    // Raw LZMA1 as the ZWS header wants it: 5 property bytes, then the stream.
    static Bytes lzmaCompress(const Bytes& data);

  private:
    MovieHeader header_;
    std::vector<TagValue> tags_;
};

}  // namespace swf
