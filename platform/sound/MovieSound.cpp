#include "platform/sound/MovieSound.h"

#include <algorithm>

#include "platform/swf/Limits.h"

namespace swf {

namespace {
constexpr size_t kMaxProblems = 20;
// A stream block holds one frame's sound; this is far above any.
constexpr size_t kMaxBlockFrames = 10 * SoundDecoder::kRate;
}  // namespace

MovieSound::MovieSound(std::shared_ptr<const Movie> movie, Mixer& mixer)
    : movie_(std::move(movie)), mixer_(mixer) {}

size_t MovieSound::payloadOffset(const SoundFormat& format, bool streamBlock) {
    if (format.coding != static_cast<uint8_t>(SoundCoding::Mp3)) return 0;
    return streamBlock ? 4 : 2;
}

void MovieSound::handle(const std::vector<SoundEvent>& events) {
    for (const SoundEvent& e : events) {
        if (e.start) start(*e.start, e.owners, e.movie ? *e.movie : *movie_);
        if (e.block && e.head) streamBlock(e);
    }
}

// A loaded movie's timelines name sounds of their own movie.
void MovieSound::start(const StartSound& s, const SoundOwners& owners, const Movie& from) {
    const DefineSound* sound = s.loaded         ? s.loaded.get()
                               : s.version == 1 ? from.sound(s.soundId)
                                                : from.exportedSound(s.className);
    if (!sound) return;
    if (s.info.syncStop) return mixer_.stopSound(sound->id);
    if (s.info.noMultiple && mixer_.isPlaying(sound->id)) return;
    if (auto pcm = decoded(*sound, s.loaded ? nullptr : &from))
        mixer_.start(pcm, s.info, sound->id, owners);
}

std::shared_ptr<const PcmFrames> MovieSound::decoded(const DefineSound& sound, const Movie* from) {
    auto found = decoded_.find({from, sound.id});
    if (found != decoded_.end()) return found->second;
    auto& slot = decoded_[{from, sound.id}];
    size_t room = Limits::kMaxMovieSoundFrames - decodedFrames_;
    size_t skip = payloadOffset(sound.format, false);
    SoundDecoder decoder(sound.format);
    auto pcm = std::make_shared<PcmFrames>();
    size_t cap = std::min<size_t>(room, Limits::kMaxSoundSamples);
    bool ok = decoder.valid() && sound.data.size() >= skip &&
              decoder.decode(sound.data.data() + skip, sound.data.size() - skip, *pcm, cap);
    ok = decoder.finish(*pcm, cap) && ok;
    if (!ok) {
        note("sound " + std::to_string(sound.id) + ": " +
             (decoder.problem().empty() ? "cannot be decoded" : decoder.problem()));
    }
    dropSeekFrames(sound, *pcm);
    if (pcm->empty()) return nullptr;
    decodedFrames_ += pcm->size() / 2;
    slot = std::move(pcm);
    return slot;
}

// An MP3 event sound leads with the samples its coder and decoder put in
// front of the sound (the seek count); played as they are, every reading
// would start late by that silence.
void MovieSound::dropSeekFrames(const DefineSound& sound, PcmFrames& pcm) {
    if (payloadOffset(sound.format, false) == 0 || sound.data.size() < 2) return;
    const int seek = int16_t(sound.data[0] | sound.data[1] << 8);
    if (seek <= 0) return;
    const size_t frames =
        size_t(seek) * SoundDecoder::kRate / size_t(SoundDecoder::sourceRate(sound.format));
    pcm.erase(pcm.begin(), pcm.begin() + std::ptrdiff_t(std::min(2 * frames, pcm.size())));
}

void MovieSound::streamBlock(const SoundEvent& e) {
    auto& decoder = streams_[e.source];
    if (!decoder) decoder = std::make_unique<SoundDecoder>(e.head->stream);
    if (!decoder->valid()) return note("stream: " + decoder->problem());
    const Bytes& data = e.block->data;
    size_t skip = payloadOffset(e.head->stream, true);
    if (data.size() <= skip) return;
    block_.clear();
    if (!decoder->decode(data.data() + skip, data.size() - skip, block_, kMaxBlockFrames))
        note("stream: " + decoder->problem());
    // Half a block's worth covers the unevenness of MP3 frames over blocks.
    size_t prebuffer = size_t(e.head->samplesPerBlock) * SoundDecoder::kRate /
                       size_t(SoundDecoder::sourceRate(e.head->stream)) / 2;
    if (!block_.empty()) mixer_.appendStream(e.source, block_, prebuffer, e.owners);
}

void MovieSound::note(const std::string& problem) {
    if (problems_.size() < kMaxProblems) problems_.push_back(problem);
}

}  // namespace swf
