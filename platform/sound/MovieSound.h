#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Mixer.h"
#include "platform/sound/SoundDecoder.h"
#include "platform/swf/Movie.h"
#include "platform/swf/SoundEvent.h"

namespace swf {

// The sound of one playing movie: turns the sounds its timelines meet into
// voices of the mixer. Event sounds are decoded the first time they start
// and kept; each stream has its own decoder fed block by block. A sound
// that cannot be decoded is skipped and noted, once.
class MovieSound {
  public:
    MovieSound(std::shared_ptr<const Movie> movie, Mixer& mixer);

    void handle(const std::vector<SoundEvent>& events);
    // The decoded frames of a sound of movie `from` (null: none, a sound
    // script loaded), null when it cannot be decoded.
    std::shared_ptr<const PcmFrames> decoded(const DefineSound& sound, const Movie* from);
    const std::vector<std::string>& problems() const { return problems_; }

    // Where the coded sound starts in a DefineSound's or a stream block's
    // bytes: MP3 data leads with a seek count (and a block with its sample
    // count) that is not part of the coded sound.
    static size_t payloadOffset(const SoundFormat& format, bool streamBlock);

  private:
    void start(const StartSound& s, const SoundOwners& owners, const Movie& from);
    void streamBlock(const SoundEvent& e);
    static void dropSeekFrames(const DefineSound& sound, PcmFrames& pcm);
    void note(const std::string& problem);

    std::shared_ptr<const Movie> movie_;
    Mixer& mixer_;
    std::map<std::pair<const Movie*, uint16_t>, std::shared_ptr<const PcmFrames>> decoded_;
    std::map<const void*, std::unique_ptr<SoundDecoder>> streams_;
    size_t decodedFrames_ = 0;
    std::vector<int16_t> block_;
    std::vector<std::string> problems_;
};

}  // namespace swf
