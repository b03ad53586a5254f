/*
 * Serialises sound records into tag bodies through a BitWriter, and builds an event sound from raw
 * samples by running them through Mp3Encoder. Tag headers are not added here. The format byte and
 * the playback info block are shared by several of the bodies.
 */
#include "tools/swfwriter/SoundEncoder.h"

#include "tools/swfwriter/Mp3Encoder.h"

namespace swf {

// Coding takes the top four bits, then two of rate, one for 16-bit, one for stereo: coding 2, rate
// 3, 16-bit mono gives 0x2E.
uint8_t SoundEncoder::formatBits(const SoundFormat& f) {
    return static_cast<uint8_t>(f.coding << 4 | (f.rate & 3) << 2 | (f.sixteenBit ? 2 : 0) |
                                (f.stereo ? 1 : 0));
}

DefineSound SoundEncoder::mp3Sound(uint16_t id, const std::vector<int16_t>& samples, int rate,
                                   int kbps) {
    const Mp3Encoder::Coded coded = Mp3Encoder::encode(samples, rate, kbps);
    DefineSound sound;
    sound.id = id;
    sound.format.coding = static_cast<uint8_t>(SoundCoding::Mp3);
    sound.format.rate = rate == 11'025 ? 1 : rate == 22'050 ? 2 : 3;
    // Mono input has one entry per sample, so the vector size is the count.
    sound.sampleCount = static_cast<uint32_t>(samples.size());
    BitWriter w;
    w.s16(coded.delay);
    w.bytes(coded.frames);
    sound.data = w.data();
    return sound;
}

void SoundEncoder::defineSound(BitWriter& w, const DefineSound& s) {
    w.u16(s.id);
    w.u8(formatBits(s.format));
    w.u32(s.sampleCount);
    w.bytes(s.data);
}

void SoundEncoder::startSound(BitWriter& w, const StartSound& s) {
    if (s.version == 1)
        w.u16(s.soundId);
    else
        w.string(s.className);
    soundInfo(w, s.info);
}

void SoundEncoder::soundInfo(BitWriter& w, const SoundInfo& i) {
    // Flags record presence, not value: a loop count of 0 still sets 0x04 and is written. The
    // fields must follow in the order below.
    w.u8((i.syncStop ? 0x20 : 0) | (i.noMultiple ? 0x10 : 0) | (i.envelope ? 0x08 : 0) |
         (i.loops ? 0x04 : 0) | (i.outPoint ? 0x02 : 0) | (i.inPoint ? 0x01 : 0));
    if (i.inPoint) w.u32(*i.inPoint);
    if (i.outPoint) w.u32(*i.outPoint);
    if (i.loops) w.u16(*i.loops);
    if (!i.envelope) return;
    w.u8(static_cast<uint32_t>(i.envelope->size()));
    for (const EnvelopePoint& p : *i.envelope) {
        w.u32(p.position);
        w.u16(p.left);
        w.u16(p.right);
    }
}

void SoundEncoder::streamHead(BitWriter& w, const SoundStreamHead& h) {
    // The mask clears the coding bits, leaving playback only rate, size and channels.
    w.u8(formatBits(h.playback) & 0x0F);
    w.u8(formatBits(h.stream));
    w.u16(h.samplesPerBlock);
    if (h.stream.coding == static_cast<uint8_t>(SoundCoding::Mp3)) w.s16(h.latencySeek);
}

void SoundEncoder::buttonSound(BitWriter& w, const DefineButtonSound& b) {
    w.u16(b.buttonId);
    for (const ButtonSound& s : b.sounds) {
        w.u16(s.soundId);
        // An id of 0 stands alone, with no info block after it.
        if (s.soundId) soundInfo(w, s.info);
    }
}

}  // namespace swf
