// The movie transform on a 50 MB file, one byte at a time through the
// buffered streams, against a plain buffered copy in 64 KiB blocks of the
// same file in the same run. Prints the ratio of the two times at the end.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "database/InstallationSettings.h"
#include "player/UnscrambleFile.h"

namespace {

constexpr long kFileBytes = 50L * 1024 * 1024;

struct Files {
    QTemporaryDir dir;
    std::string source = (dir.path() + QStringLiteral("/movie.swf")).toStdString();
    std::string destination = (dir.path() + QStringLiteral("/devuvav.dll")).toStdString();
    Files() {
        FILE* out = std::fopen(source.c_str(), "wb");
        std::vector<char> block(1 << 16);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>((i * 37 + 11) & 0xff);
        for (long written = 0; written < kFileBytes; written += static_cast<long>(block.size()))
            std::fwrite(block.data(), 1, block.size(), out);
        std::fclose(out);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void BlockCopy(const char* source, const char* destination) {
    FILE* in = std::fopen(source, "rb");
    FILE* out = std::fopen(destination, "wb");
    std::vector<char> block(1 << 16);
    for (size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;)
        std::fwrite(block.data(), 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

void BM_Unscramble(benchmark::State& state) {
    Files& files = TheFiles();
    for (auto _ : state)
        UnscrambleFile(files.source.c_str(), installation::MovieKey, files.destination.c_str());
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Unscramble)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BlockCopy64KiB(benchmark::State& state) {
    Files& files = TheFiles();
    for (auto _ : state) BlockCopy(files.source.c_str(), files.destination.c_str());
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_BlockCopy64KiB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps the time per iteration of every run, to put the two side by side.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        const auto transform = times_.find("BM_Unscramble/iterations:5");
        const auto copy = times_.find("BM_BlockCopy64KiB/iterations:5");
        if (transform != times_.end() && copy != times_.end())
            std::printf("transform / block copy: %.2f\n", transform->second / copy->second);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
