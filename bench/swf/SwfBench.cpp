// Movie player costs at 1006 x 654, anti-aliased, against drawing an empty
// stage of the same size in the same run:
//   parse:    reading a ~20 KB movie (uncompressed) into records and a Movie
//   first:    a typical stroke-order movie from its bytes to its first frame
//             painted (what SetMovie costs before the first paint)
//   render:   one frame of the stroke-order movie, and of the busy movie, in
//             steady play (still shapes come from their pictures)
//   glowing:  the stroke-order movie with a blurred, glowing stroke: the
//             still stroke (its filtered picture kept) under its growing
//             clip, and a growing stroke filtered anew every frame
// Run: build/bench/swf/bench_swf --benchmark_repetitions=9
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

const QSize kSize(1006, 654);

std::shared_ptr<const Movie> load(const Bytes& b) {
    return Movie::fromParsed(MovieReader::read(b));
}

Bytes emptyStage() {
    MovieHeader h;
    h.stage = {0, 1006 * 20, 0, 654 * 20};
    SwfWriter w(h);
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(ShowFrame{});
    return w.finish();
}

// Each iteration plays one frame on and draws it, as the player does; the
// stroke-order movie moves its clip on every frame.
void renderLoop(benchmark::State& state, const Bytes& file) {
    auto movie = load(file);
    MoviePlayer player(movie);
    MovieRenderer renderer(movie);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.tick();
        QPainter p(&image);
        renderer.render(p, player, QRectF(QPointF(0, 0), kSize));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RenderEmptyStage(benchmark::State& state) {
    renderLoop(state, emptyStage());
}
void BM_RenderStrokeOrderFrame(benchmark::State& state) {
    renderLoop(state, fixtures::strokeOrder());
}
void BM_RenderBusyFrame(benchmark::State& state) {
    renderLoop(state, fixtures::busy());
}

void BM_RenderGlowingStrokeFrame(benchmark::State& state) {
    renderLoop(state, fixtures::glowingStrokeOrder(false));
}
void BM_RenderGlowingGrowingStrokeFrame(benchmark::State& state) {
    renderLoop(state, fixtures::glowingStrokeOrder(true));
}

void BM_ParseMovie20KB(benchmark::State& state) {
    Bytes file = fixtures::busy(Compression::None);
    for (auto _ : state) benchmark::DoNotOptimize(load(file));
    state.counters["bytes"] = static_cast<double>(file.size());
}

void BM_FirstFrameOfStrokeOrder(benchmark::State& state) {
    Bytes file = fixtures::strokeOrder();
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto movie = load(file);
        MoviePlayer player(movie);
        QPainter p(&image);
        MovieRenderer(movie).render(p, player, QRectF(QPointF(0, 0), kSize));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

BENCHMARK(BM_RenderEmptyStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStrokeOrderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGlowingStrokeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGlowingGrowingStrokeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMovie20KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameOfStrokeOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
