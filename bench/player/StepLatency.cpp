// One step by hand, from the next button's handler to the player holding the
// next movie: the stop step, the database move with wrap-around, the
// unscramble of a 20 KB movie into the temporary file, and the timer setting
// of auto-browse. Every step is timed on its own; the median goes into the
// "median_us" counter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <vector>

#include "app/ProgramFiles.h"
#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "player/Uniterge.h"
#include "tests/player/LearningWindowFixture.h"

namespace {

constexpr int kCharacters = 40;
constexpr int kMovieBytes = 20 * 1024;

void WriteMovies(int count) {
    for (int i = 1; i <= count; ++i) {
        QFile movie(ProgramFiles::CharacterMovie(QStringLiteral("m%1").arg(i)));
        if (!movie.open(QIODevice::WriteOnly)) qFatal("cannot write the movies");
        QByteArray bytes(kMovieBytes, '\0');
        for (int b = 0; b < kMovieBytes; ++b) bytes[b] = static_cast<char>((b * 131 + i) & 0xff);
        movie.write(bytes);
    }
}

QStringList Names(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names.append(QString(QChar(0x4E00 + i)));
    return names;
}

void BM_StepToNextMovie(benchmark::State& state) {
    ResetWorkingSettings();
    RangeLevel = 1;
    LearningWindowFixture fixture(LearningWindowFixture::Characters(Names(kCharacters)));
    WriteMovies(kCharacters);
    TFormerge& window = fixture.OpenWindow();
    std::vector<double> micros;
    for (auto _ : state) {
        const QString before = window.ShockwaveFlash1->Movie();
        const auto start = std::chrono::steady_clock::now();
        window.BitBtn9Click(window.BitBtn9);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (window.ShockwaveFlash1->Movie() == before)
            state.SkipWithError("the player kept its movie");
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    if (!fixture.Desktop().Events().isEmpty()) state.SkipWithError("a message box came up");
}
BENCHMARK(BM_StepToNextMovie)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
