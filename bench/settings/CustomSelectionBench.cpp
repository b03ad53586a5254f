#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "tests/settings/SettingsScene.h"

namespace {

constexpr int kCharacters = 3500;
constexpr int kMarked = 250;

std::vector<CharacterRow> Characters() {
    std::vector<CharacterRow> rows;
    for (int i = 0; i < kCharacters; ++i)
        rows.push_back({i + 1, i + 1, QString(QChar(0x4E00 + i)), QStringLiteral("c%1").arg(i + 1),
                        QStringLiteral("字"), i % 6 + 1, 5, i < kMarked ? 1 : 0});
    return rows;
}

// A custom selection window shown over a 3,500-character table, 250 marked.
struct SelectionWindow {
    SelectionWindow() : scene(Characters(), SettingsRow{}) {
        Form5 = new TForm5(Formerge);
        Form5->Show();
    }
    void MarkFirst(int count) {
        scene.Folder().Execute(QStringLiteral("UPDATE 表1 SET 选中 = (编号 <= ?)"), {count});
        Form5->FormShow(Form5);
    }
    SettingsScene scene;
};

// One press of "去掉全部选定": 200 passes, each unmarking one character,
// re-reading the selected set and storing the count.
void ClearingPress(benchmark::State& state) {
    SelectionWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        window.MarkFirst(kMarked);
        state.ResumeTiming();
        Form5->BitBtn4Click(Form5->BitBtn4);
    }
}
BENCHMARK(ClearingPress)->Unit(benchmark::kMillisecond)->Iterations(5);

// One double-click that adds the right grid's current character, both
// record sets re-queried and re-opened, the count stored. Reports the median
// of the single adds beside the mean.
void AddByDoubleClick(benchmark::State& state) {
    SelectionWindow window;
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Form5->DBGrid2DblClick(Form5->DBGrid2);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        seconds.push_back(took.count());
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
}
BENCHMARK(AddByDoubleClick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(31);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
