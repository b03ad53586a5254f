#include "platform/swf/SoundTagReader.h"

#include "platform/swf/Limits.h"
#include "platform/swf/SwfError.h"

namespace swf {

SoundFormat SoundTagReader::format(uint8_t bits) {
    return SoundFormat{static_cast<uint8_t>(bits >> 4), static_cast<uint8_t>(bits >> 2 & 3),
                       (bits & 2) != 0, (bits & 1) != 0};
}

void SoundTagReader::checkFormat(const SoundFormat& f) {
    switch (static_cast<SoundCoding>(f.coding)) {
        case SoundCoding::PcmNative:
        case SoundCoding::Adpcm:
        case SoundCoding::Mp3:
        case SoundCoding::PcmLittleEndian:
        case SoundCoding::Nellymoser16k:
        case SoundCoding::Nellymoser8k:
        case SoundCoding::Nellymoser:
        case SoundCoding::ALaw:
        case SoundCoding::MuLaw:
        case SoundCoding::Speex:
            return;
    }
    throw SwfError("unknown sound format " + std::to_string(f.coding));
}

DefineSound SoundTagReader::defineSound(ByteReader& r) {
    DefineSound s;
    s.id = r.u16();
    s.format = format(r.u8());
    checkFormat(s.format);
    s.sampleCount = r.u32();
    if (s.sampleCount > Limits::kMaxSoundSamples)
        throw SwfError("sample count " + std::to_string(s.sampleCount) + " over the limit");
    s.data = r.rest();
    return s;
}

StartSound SoundTagReader::startSound(ByteReader& r, int version) {
    StartSound s;
    s.version = static_cast<uint8_t>(version);
    if (version == 1)
        s.soundId = r.u16();
    else
        s.className = r.string();
    s.info = soundInfo(r);
    return s;
}

SoundInfo SoundTagReader::soundInfo(ByteReader& r) {
    SoundInfo i;
    uint8_t flags = r.u8();
    i.syncStop = flags & 0x20;
    i.noMultiple = flags & 0x10;
    if (flags & 0x01) i.inPoint = r.u32();
    if (flags & 0x02) i.outPoint = r.u32();
    if (flags & 0x04) i.loops = r.u16();
    if (flags & 0x08) {
        auto& points = i.envelope.emplace();
        for (int n = r.u8(); n > 0; --n) {
            EnvelopePoint p;
            p.position = r.u32();
            p.left = r.u16();
            p.right = r.u16();
            points.push_back(p);
        }
    }
    return i;
}

SoundStreamHead SoundTagReader::streamHead(ByteReader& r, int version) {
    SoundStreamHead h;
    h.version = static_cast<uint8_t>(version);
    h.playback = format(r.u8() & 0x0F);
    h.stream = format(r.u8());
    checkFormat(h.stream);
    h.samplesPerBlock = r.u16();
    if (h.stream.coding == static_cast<uint8_t>(SoundCoding::Mp3) && !r.atEnd())
        h.latencySeek = r.s16();
    return h;
}

DefineButtonSound SoundTagReader::buttonSound(ByteReader& r) {
    DefineButtonSound b;
    b.buttonId = r.u16();
    for (ButtonSound& s : b.sounds) {
        s.soundId = r.u16();
        if (s.soundId) s.info = soundInfo(r);
    }
    return b;
}

}  // namespace swf
