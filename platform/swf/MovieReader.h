#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/swf/ByteReader.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// A movie file as typed records. Reading goes as far as the file is sound:
// `error` says where and why it stopped, the tags before it stand.
struct ParsedMovie {
    MovieHeader header;
    std::vector<Tag> tags;  // the root timeline's, End excluded
    std::vector<std::string> warnings;
    std::optional<std::string> error;
};

// Reads FWS, CWS (zlib) and ZWS (LZMA) movies.
class MovieReader {
  public:
    // Throws SwfError when not even the header can be read.
    static ParsedMovie read(const Bytes& file);
    static ParsedMovie readFile(const std::string& path);

  private:
    static Bytes body(const Bytes& file, MovieHeader& header, std::vector<std::string>& warnings);
    static void readFrameHeader(ByteReader& r, MovieHeader& header);
};

}  // namespace swf
