#pragma once

#include "platform/swf/TagRecords.h"
#include "tools/swfwriter/BitWriter.h"

namespace swf {

// Writes the bodies of the sound tags.
class SoundEncoder {
  public:
    static void defineSound(BitWriter& w, const DefineSound& s);
    static void startSound(BitWriter& w, const StartSound& s);
    static void streamHead(BitWriter& w, const SoundStreamHead& h);
    static void buttonSound(BitWriter& w, const DefineButtonSound& b);
    static void soundInfo(BitWriter& w, const SoundInfo& i);
    static uint8_t formatBits(const SoundFormat& f);
};

}  // namespace swf
