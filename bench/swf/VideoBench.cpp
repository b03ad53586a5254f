// A 25 fps movie of a 320 x 240 Sorenson H.263 video (key frame every 5
// pictures, made by the ffmpeg command line), placed twice, one frame
// played on, decoded and drawn per iteration at the stage's 800 x 400, as
// the player does. core_share is the share of one core that playing it in
// real time takes (time per frame over 40 ms).
// Run: build/bench/swf/bench_video --benchmark_repetitions=5
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

namespace {

constexpr int kRate = 25;

void BM_PlayVideoFrame(benchmark::State& state) {
    fixtures::VideoStream v = fixtures::encodedVideo("flv1", 50, QSize(320, 240), kRate);
    if (v.frames.empty()) return state.SkipWithError("the ffmpeg command line made no video");
    auto movie = Movie::fromParsed(MovieReader::read(fixtures::videoMovie(v, kRate)));
    MoviePlayer player(movie);
    MovieRenderer renderer(movie);
    QSize size(800, 400);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.tick();
        QPainter p(&image);
        renderer.render(p, player, QRectF(QPointF(0, 0), size));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["core_share"] =
        benchmark::Counter(double(state.iterations()) / kRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PlayVideoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
