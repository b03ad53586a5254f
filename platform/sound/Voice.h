#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/swf/ChannelMix.h"
#include "platform/swf/SoundRecords.h"

namespace swf {

// Decoded sound: 44.1 kHz interleaved stereo 16-bit frames.
using PcmFrames = std::vector<int16_t>;

// One playing event sound: its frames between the in and out points, as
// many times as it loops, shaped by its envelope (whose positions count
// 44.1 kHz frames from the moment it started, across loops).
class Voice {
  public:
    Voice(std::shared_ptr<const PcmFrames> pcm, const SoundInfo& info, uint16_t soundId,
          SoundOwners owners = {});

    // Adds up to `frames` frames into acc (interleaved stereo); false once
    // the sound is over.
    bool mixInto(int32_t* acc, size_t frames);
    uint16_t soundId() const { return soundId_; }
    const SoundOwners& owners() const { return owners_; }

  private:
    void gains(uint64_t at, int32_t& left, int32_t& right) const;

    std::shared_ptr<const PcmFrames> pcm_;
    std::vector<EnvelopePoint> envelope_;
    uint16_t soundId_;
    SoundOwners owners_;
    size_t begin_ = 0, end_ = 0, pos_ = 0;
    uint32_t playsLeft_ = 1;
    uint64_t played_ = 0;
};

}  // namespace swf
