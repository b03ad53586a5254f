#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "platform/swf/SoundRecords.h"

namespace programfolder {

// The spoken readings of the movies: each toned syllable said once by
// SpeechSynthesizer and coded as an MP3 event sound, then shared by every
// movie that says it. Safe to use from the movie workers; the coding of
// different syllables runs in parallel.
class ReadingSounds {
  public:
    static constexpr int kBitRate = 32;  // kbit/s: clear speech at 22 kHz mono

    // The sound for a reading with its tone mark ("mǎ"); its id is 0, for
    // the movie to set.
    std::shared_ptr<const swf::DefineSound> Sound(const QString& reading);
    // What decides every sound's bytes besides its syllable, for the
    // movies' input hashes.
    static QByteArray Revision();

  private:
    struct Slot {
        std::once_flag made;
        std::shared_ptr<const swf::DefineSound> sound;
    };
    static std::shared_ptr<const swf::DefineSound> Make(const QString& syllable);

    std::mutex mutex_;
    std::map<QString, std::shared_ptr<Slot>> slots_;
};

}  // namespace programfolder
