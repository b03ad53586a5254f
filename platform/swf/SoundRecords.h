#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace swf {

using Bytes = std::vector<uint8_t>;

// How a sound's bytes are coded. Rates are given by a 2-bit code: 5512,
// 11025, 22050, 44100 Hz; Nellymoser 8/16 kHz and Speex carry their own.
enum class SoundCoding : uint8_t {
    PcmNative = 0,
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    ALaw = 7,
    MuLaw = 8,
    Speex = 11,
};

struct SoundFormat {
    uint8_t coding = 0;  // a SoundCoding, kept as read
    uint8_t rate = 3;    // 0 5.5, 1 11, 2 22, 3 44 kHz
    bool sixteenBit = true;
    bool stereo = false;
    bool operator==(const SoundFormat&) const = default;
};

struct DefineSound {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0;  // per channel, as the file claims
    Bytes data;                // MP3 keeps its 2-byte seek prefix here
    bool operator==(const DefineSound&) const = default;
};

struct EnvelopePoint {
    uint32_t position = 0;  // in 44.1 kHz samples from the start of playing
    uint16_t left = 0;      // 0 .. 32768
    uint16_t right = 0;
    bool operator==(const EnvelopePoint&) const = default;
};

struct SoundInfo {
    bool syncStop = false;
    bool noMultiple = false;
    std::optional<uint32_t> inPoint;   // 44.1 kHz samples
    std::optional<uint32_t> outPoint;  // 44.1 kHz samples
    std::optional<uint16_t> loops;
    std::optional<std::vector<EnvelopePoint>> envelope;
    bool operator==(const SoundInfo&) const = default;
};

// StartSound (version 1, by id) and StartSound2 (version 2, by class name).
struct StartSound {
    uint8_t version = 1;
    uint16_t soundId = 0;
    std::string className;
    SoundInfo info;
    // A sound a script loaded from a file, which no character holds.
    std::shared_ptr<const DefineSound> loaded = nullptr;
    bool operator==(const StartSound&) const = default;
};

struct SoundStreamHead {
    uint8_t version = 1;
    SoundFormat playback;  // its coding field is unused
    SoundFormat stream;
    uint16_t samplesPerBlock = 0;
    int16_t latencySeek = 0;  // MP3 only
    bool operator==(const SoundStreamHead&) const = default;
};

struct SoundStreamBlock {
    Bytes data;  // MP3: sample count and seek prefix, then frames
    bool operator==(const SoundStreamBlock&) const = default;
};

// The sound for each of the four state changes of a button: over-up to
// idle, idle to over-up, over-up to over-down, over-down to over-up.
struct ButtonSound {
    uint16_t soundId = 0;  // 0: none
    SoundInfo info;
    bool operator==(const ButtonSound&) const = default;
};

struct DefineButtonSound {
    uint16_t buttonId = 0;
    ButtonSound sounds[4];
    bool operator==(const DefineButtonSound& o) const {
        for (int i = 0; i < 4; ++i)
            if (!(sounds[i] == o.sounds[i])) return false;
        return buttonId == o.buttonId;
    }
};

}  // namespace swf
