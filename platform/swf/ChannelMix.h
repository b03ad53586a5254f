#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace swf {

// What a Sound object aimed at a clip makes of the sound the clip plays:
// how much of each input channel goes to each output channel, the volume
// folded in. A clip inside another is heard through both.
struct ChannelMix {
    double ll = 1, lr = 0, rl = 0, rr = 1;  // ll: left into left, lr: right into left

    // From script's percents. Each is held to 0..100: script can make a
    // clip quieter, never louder than it was made, so a wrapped integer
    // cannot blast the listener.
    static ChannelMix fromPercents(int32_t volume, int32_t ll, int32_t lr, int32_t rr, int32_t rl) {
        auto part = [](int32_t p) { return std::clamp(p, 0, 100) / 100.0; };
        double v = part(volume);
        return {part(ll) * v, part(lr) * v, part(rl) * v, part(rr) * v};
    }
    bool identity() const { return ll == 1 && lr == 0 && rl == 0 && rr == 1; }
    // This mix, then `outer` over what it gives.
    ChannelMix then(const ChannelMix& outer) const {
        return {outer.ll * ll + outer.lr * rl, outer.ll * lr + outer.lr * rr,
                outer.rl * ll + outer.rr * rl, outer.rl * lr + outer.rr * rr};
    }
    // Adds `frames` interleaved stereo frames of `in`, mixed, into acc.
    void addInto(const int32_t* in, int32_t* acc, size_t frames) const {
        for (size_t i = 0; i < frames; ++i) {
            double l = in[2 * i], r = in[2 * i + 1];
            acc[2 * i] += int32_t(ll * l + lr * r);
            acc[2 * i + 1] += int32_t(rl * l + rr * r);
        }
    }
};

// A sound's clip and then the clips holding it, to the root: the keys its
// mixes are found under. Never followed, only compared.
using SoundOwners = std::vector<const void*>;
using ChannelMixes = std::map<const void*, ChannelMix>;

}  // namespace swf
