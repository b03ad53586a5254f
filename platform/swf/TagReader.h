#pragma once

#include <string>
#include <vector>

#include "platform/swf/ByteReader.h"
#include "platform/swf/ReadBudget.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Reads a run of tags (the movie's, or a sprite's) into typed records.
class TagReader {
  public:
    // Reads until an End tag or the end of r. base is the file offset of r's
    // first byte, for messages. A bad tag throws SwfError whose text names the
    // tag and its offset; tags read before it are in `into`.
    // Whether the tags closed with an End tag (which is not kept).
    static bool readTags(ByteReader& r, size_t base, ReadBudget& budget, std::vector<Tag>& into);

  private:
    static Tag readOne(ByteReader& r, size_t base, ReadBudget& budget, bool& end);
    static TagValue body(uint16_t code, ByteReader& r, size_t base, size_t tagOffset,
                         ReadBudget& budget);
    static TagValue sound(uint16_t code, ByteReader& r, size_t tagOffset, ReadBudget& budget);
    static DefineSprite sprite(ByteReader& r, size_t base, ReadBudget& budget);
    static DefineBitsJpeg bitsJpeg(ByteReader& r, int version);
    static DefineBitsLossless lossless(ByteReader& r, int version);
};

}  // namespace swf
