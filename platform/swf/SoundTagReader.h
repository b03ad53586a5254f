#pragma once

#include "platform/swf/ByteReader.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Reads the sound tags: definitions, starts, stream heads and blocks, and
// the sounds of buttons.
class SoundTagReader {
  public:
    static DefineSound defineSound(ByteReader& r);
    static StartSound startSound(ByteReader& r, int version);
    static SoundStreamHead streamHead(ByteReader& r, int version);
    static DefineButtonSound buttonSound(ByteReader& r);
    static SoundInfo soundInfo(ByteReader& r);
    static SoundFormat format(uint8_t bits);

  private:
    static void checkFormat(const SoundFormat& f);
};

}  // namespace swf
