#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/swf/Limits.h"

namespace swf {

void Mixer::start(std::shared_ptr<const PcmFrames> pcm, const SoundInfo& info, uint16_t soundId,
                  SoundOwners owners) {
    std::lock_guard g(lock_);
    if (voices_.size() >= Limits::kMaxVoices) return;
    voices_.emplace_back(std::move(pcm), info, soundId, std::move(owners));
}

void Mixer::stopSound(uint16_t soundId) {
    std::lock_guard g(lock_);
    std::erase_if(voices_, [soundId](const Voice& v) { return v.soundId() == soundId; });
}

bool Mixer::isPlaying(uint16_t soundId) const {
    std::lock_guard g(lock_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [soundId](const Voice& v) { return v.soundId() == soundId; });
}

void Mixer::appendStream(const void* source, const std::vector<int16_t>& frames, size_t prebuffer,
                         SoundOwners owners) {
    std::lock_guard g(lock_);
    streams_[source].append(frames, prebuffer);
    streamOwners_[source] = std::move(owners);
}

size_t Mixer::streamQueued(const void* source) const {
    std::lock_guard g(lock_);
    auto it = streams_.find(source);
    return it == streams_.end() ? 0 : it->second.queued();
}

uint64_t Mixer::streamPlayed(const void* source) const {
    std::lock_guard g(lock_);
    auto it = streams_.find(source);
    return it == streams_.end() ? 0 : it->second.played();
}

void Mixer::stopAll() {
    std::lock_guard g(lock_);
    voices_.clear();
    streams_.clear();
    streamOwners_.clear();
}

size_t Mixer::voiceCount() const {
    std::lock_guard g(lock_);
    return voices_.size();
}

void Mixer::setPaused(bool paused) {
    std::lock_guard g(lock_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard g(lock_);
    return paused_;
}

void Mixer::setVolume(double volume) {
    std::lock_guard g(lock_);
    volume_ = std::clamp(volume, 0.0, 1.0);
}

void Mixer::setMovieVolume(double volume) {
    std::lock_guard g(lock_);
    movieVolume_ = std::clamp(volume, 0.0, 1.0);
}

void Mixer::setChannelMixes(ChannelMixes mixes) {
    std::lock_guard g(lock_);
    mixes_ = std::move(mixes);
}

std::optional<ChannelMix> Mixer::mixFor(const SoundOwners& owners) const {
    if (mixes_.empty()) return std::nullopt;
    std::optional<ChannelMix> mix;
    for (const void* owner : owners) {
        auto it = mixes_.find(owner);
        if (it != mixes_.end()) mix = mix.value_or(ChannelMix{}).then(it->second);
    }
    // The whole movie's, under no owner, comes over every sound.
    if (auto all = mixes_.find(nullptr); all != mixes_.end())
        mix = mix.value_or(ChannelMix{}).then(all->second);
    return mix;
}

void Mixer::setMuted(bool muted) {
    std::lock_guard g(lock_);
    muted_ = muted;
}

double Mixer::volume() const {
    std::lock_guard g(lock_);
    return volume_;
}

bool Mixer::muted() const {
    std::lock_guard g(lock_);
    return muted_;
}

uint64_t Mixer::clock() const {
    std::lock_guard g(lock_);
    return clock_;
}

void Mixer::render(int16_t* out, size_t frames) {
    std::lock_guard g(lock_);
    if (paused_) {
        std::memset(out, 0, frames * 2 * sizeof(int16_t));
        return;
    }
    clock_ += frames;
    acc_.assign(frames * 2, 0);
    // A voice with a mix plays into a buffer of its own first.
    auto mixed = [&](const std::optional<ChannelMix>& mix, auto play) {
        if (!mix) return play(acc_.data());
        single_.assign(frames * 2, 0);
        auto result = play(single_.data());
        mix->addInto(single_.data(), acc_.data(), frames);
        return result;
    };
    std::erase_if(voices_, [&](Voice& v) {
        return !mixed(mixFor(v.owners()), [&](int32_t* to) { return v.mixInto(to, frames); });
    });
    for (auto& entry : streams_) {
        StreamVoice& stream = entry.second;  // clang 14 lets no lambda take a binding
        auto owners = streamOwners_.find(entry.first);
        std::optional<ChannelMix> mix;
        if (owners != streamOwners_.end()) mix = mixFor(owners->second);
        mixed(mix, [&](int32_t* to) { return stream.mixInto(to, frames), true; });
    }
    const int32_t gain = muted_ ? 0 : static_cast<int32_t>(volume_ * movieVolume_ * 256 + 0.5);
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] =
            static_cast<int16_t>(std::clamp<int64_t>(int64_t(acc_[i]) * gain / 256, -32768, 32767));
}

}  // namespace swf
