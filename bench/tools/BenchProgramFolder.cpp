// The whole sample program folder built from scratch, and the first frame of
// every movie in it drawn by our player at the learning stage's size.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/swf/Movie.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tools/programfolder/ProgramFolderBuilder.h"

using namespace programfolder;

namespace {

// Made on first use and kept until the program exits, so both benchmarks work on the same folder.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

BuildSummary BuildInto(const QString& output) {
    BuilderOptions options;
    options.outputFolder = output;
    options.unihanFolder = QStringLiteral(SHIZI_UNIHAN_DATA);
    options.strokeFolder = QStringLiteral(SHIZI_STROKE_DATA);
    Diagnostics diagnostics;
    diagnostics.SetEcho(false);
    return ProgramFolderBuilder(options, diagnostics).Build();
}

void BuildFromScratch(benchmark::State& state) {
    BuildSummary summary;
    for (auto _ : state) {
        // Clearing the old output stays outside the timing. The path is made again because
        // removeRecursively takes away the folder itself as well as its contents.
        state.PauseTiming();
        QDir(Folder().path()).removeRecursively();
        QDir().mkpath(Folder().path());
        state.ResumeTiming();
        summary = BuildInto(Folder().path());
    }
    state.counters["movies"] = summary.moviesWritten;
    // Taken from the builder's own movie time, not from the whole iteration: 12 s for 600 movies
    // gives 20 ms.
    state.counters["ms_per_movie"] = summary.movieSeconds * 1000 / summary.moviesWritten;
    state.counters["movie_phase_s"] = summary.movieSeconds;
}

// Each movie gets a fresh player that is never ticked, which keeps it on its first frame.
void RenderFirstFrames(benchmark::State& state) {
    const QStringList movies = QDir(Folder().filePath(QStringLiteral("data"))).entryList({"*.swf"});
    QImage image(1006, 654, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (const QString& name : movies) {
            const auto movie =
                swf::Movie::load(Folder().filePath(QStringLiteral("data/") + name).toStdString());
            swf::MoviePlayer player(movie);
            swf::MovieRenderer renderer(movie);
            // Destroyed at the end of each pass, so the image is free before the next movie's
            // painter opens on it.
            QPainter painter(&image);
            renderer.render(painter, player, QRectF(image.rect()));
        }
    }
    state.counters["movies"] = movies.size();
    // elapsed() counts milliseconds and covers loading as well as drawing: 3000 ms over 600 movies
    // in one iteration gives 5.
    state.counters["ms_per_movie"] = double(clock.elapsed()) / (movies.size() * state.iterations());
}

}  // namespace

// Benchmarks run in the order registered, and this one fills the folder that RenderFirstFrames
// reads, so it has to stay first.
BENCHMARK(BuildFromScratch)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(RenderFirstFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    // Qt reads this while the application object is built, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
