// The player control from SetMovie to its first frame painted, at 1006 x 654,
// for a typical stroke-order movie, against repainting it with no movie.
// The budget is 16 ms. Run: build/bench/swf/bench_player
//   --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/flash/TShockwaveFlash.h"
#include "tests/swf/Fixtures.h"

namespace {

QString writeMovie(const QTemporaryDir& dir) {
    QFile f(dir.filePath("stroke.swf"));
    f.open(QIODevice::WriteOnly);
    swf::Bytes b = fixtures::strokeOrder();
    f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
    return f.fileName();
}

void run(benchmark::State& state, bool withMovie) {
    QTemporaryDir dir;
    QString path = withMovie ? writeMovie(dir) : QStringLiteral("NULL");
    TShockwaveFlash player;
    player.resize(1006, 654);
    QImage screen(1006, 654, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.SetMovie(path);
        player.Play();
        player.render(&screen);  // the paint the widget gets next
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void BM_PlayerNoMovie(benchmark::State& state) {
    run(state, false);
}
void BM_PlayerSetMovieToFirstFrame(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_PlayerNoMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerSetMovieToFirstFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
