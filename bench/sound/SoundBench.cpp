// Decoding and mixing a 10-second MP3 stream movie, offline: how many times
// faster than real time it goes ("x_real_time"). FFmpeg codes the stream
// once at start-up.
#include <benchmark/benchmark.h>

#include "platform/sound/OfflineMix.h"
#include "platform/swf/Movie.h"
#include "tests/sound/SoundFixtures.h"

namespace {
constexpr double kSeconds = 10;
constexpr int kFps = 12;
constexpr int kPerFrame = 44100 / kFps;

std::shared_ptr<const swf::Movie> mp3Movie() {
    auto blocks = soundfixtures::mp3Blocks(kPerFrame, int(kSeconds) * kFps);
    swf::SoundStreamHead head{2, swf::SoundFormat{0, 3, true, false},
                              swf::SoundFormat{2, 3, true, false}, uint16_t(kPerFrame)};
    return swf::Movie::fromParsed(
        swf::MovieReader::read(soundfixtures::streamMovie(kFps, head, blocks)));
}

void DecodeAndMixMp3Stream(benchmark::State& state) {
    static const auto movie = mp3Movie();
    if (movie->root().frames.size() < 2) {
        state.SkipWithError("ffmpeg is missing: no MP3 to decode");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(swf::OfflineMix::render(movie, kSeconds));
    state.counters["x_real_time"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeAndMixMp3Stream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
