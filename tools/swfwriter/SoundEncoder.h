#pragma once

#include <vector>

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

    // An event sound of mono samples coded as MP3 (format 2): its data is
    // the samples a player should skip (the coder's delay), then the frames.
    // `rate` is 11025, 22050 or 44100.
    static DefineSound mp3Sound(uint16_t id, const std::vector<int16_t>& samples, int rate,
                                int kbps);
};

}  // namespace swf
