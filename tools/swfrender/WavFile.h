#pragma once

#include <QString>

#include "platform/sound/Voice.h"

namespace swf {

// 16-bit stereo PCM WAV files at the mixer's rate.
class WavFile {
  public:
    // Throws SwfError when the file cannot be written.
    static void write(const QString& path, const PcmFrames& frames, int rate);
};

}  // namespace swf
