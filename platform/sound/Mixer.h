#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sound/StreamVoice.h"
#include "platform/sound/Voice.h"
#include "platform/swf/ChannelMix.h"

namespace swf {

// Mixes every playing voice into 44.1 kHz stereo 16-bit frames. The player
// starts and stops voices from its thread while the audio output pulls
// frames from its own, so every call takes the lock.
class Mixer {
  public:
    static constexpr int kRate = 44'100;

    // Starts an event sound; past the voice limit the start is dropped.
    // It is heard through the mixes of its owners.
    void start(std::shared_ptr<const PcmFrames> pcm, const SoundInfo& info, uint16_t soundId,
               SoundOwners owners = {});
    void stopSound(uint16_t soundId);
    bool isPlaying(uint16_t soundId) const;
    // Appends frames to the stream keyed by `source` (a timeline), which
    // starts once it holds `prebuffer` frames.
    void appendStream(const void* source, const std::vector<int16_t>& frames, size_t prebuffer,
                      SoundOwners owners = {});
    // Frames queued and played of that stream; zero when it has none.
    size_t streamQueued(const void* source) const;
    uint64_t streamPlayed(const void* source) const;
    void stopAll();
    size_t voiceCount() const;

    // Paused, the mixer gives silence and its voices keep their places.
    void setPaused(bool paused);
    bool paused() const;
    // 0..1, applied to the mix; muting keeps the volume.
    void setVolume(double volume);
    // 0..1, what the movie's own script set (a Sound object of the whole
    // movie), applied over the listener's volume.
    void setMovieVolume(double volume);
    // The clips' mixes, by owner, as script now has them, and the whole
    // movie's under null; sounds already playing follow at once.
    void setChannelMixes(ChannelMixes mixes);
    void setMuted(bool muted);
    double volume() const;
    bool muted() const;

    // The next `frames` frames of the mix.
    void render(int16_t* out, size_t frames);
    // Frames rendered while not paused: the clock of the sound heard.
    uint64_t clock() const;

  private:
    // The product of the mixes of a sound's owners, null when it has none.
    std::optional<ChannelMix> mixFor(const SoundOwners& owners) const;

    mutable std::mutex lock_;
    ChannelMixes mixes_;
    std::map<const void*, SoundOwners> streamOwners_;
    std::vector<int32_t> single_;  // one voice's frames before its mix
    std::vector<Voice> voices_;
    std::map<const void*, StreamVoice> streams_;
    std::vector<int32_t> acc_;
    uint64_t clock_ = 0;
    bool paused_ = false;
    bool muted_ = false;
    double volume_ = 1.0;
    double movieVolume_ = 1.0;
};

}  // namespace swf
