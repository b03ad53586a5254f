// Record-set costs on a 3,500-character data0: re-querying, opening a
// connection (key derivation included), posting one record, and 200 posts
// in a row as the custom selection window's clearing pass makes them.
#include <benchmark/benchmark.h>

#include "platform/db/TADOQuery.h"
#include "tests/support/TestDatabase.h"

namespace {

constexpr int kCharacters = 3500;

// Built on the first call and kept until the process ends, so the library's repeated calls of a
// benchmark don't insert the 3,500 characters again. The posting benchmarks write to this same
// database, so its contents change between runs.
TestDatabase& Data() {
    static TestDatabase* db = [] {
        auto* created = new TestDatabase();
        created->AddCharacters(kCharacters);
        created->Execute(QStringLiteral("INSERT INTO 表2 VALUES (1, 5, 2, 3, 0, 1024, 768, 60)"));
        return created;
    }();
    return *db;
}

// Clear comes before Add so that the set holds one statement; otherwise each pass would append the
// text to the last one.
void Requery(TADOQuery& set, const QString& text) {
    set.SQL().Clear();
    set.SQL().Add(text);
    set.Open();
}

// OpenSet runs before the timed loop, so the loop measures re-querying through a set that already
// exists; BM_OpenConnection builds a new one on each pass.
void RequeryText(benchmark::State& state, const QString& text) {
    auto set = Data().OpenSet(text);
    for (auto _ : state) {
        Requery(*set, text);
        benchmark::DoNotOptimize(set->RecordCount());
    }
    state.counters["rows"] = set->RecordCount();
}

void BM_RequeryGrade(benchmark::State& state) {
    RequeryText(state, QStringLiteral("select * from 表1 where 年级= 3 order by 编号"));
}
BENCHMARK(BM_RequeryGrade)->Unit(benchmark::kMicrosecond);

void BM_RequeryAllCharacters(benchmark::State& state) {
    RequeryText(state, QStringLiteral("select * from 表1  order by 编号"));
}
BENCHMARK(BM_RequeryAllCharacters)->Unit(benchmark::kMicrosecond);

void BM_OpenConnection(benchmark::State& state) {
    const QString connection = Data().ConnectionText();
    for (auto _ : state) {
        // Constructed inside the loop, so its destruction is timed along with the opening.
        TADOQuery set;
        set.SetConnectionString(connection);
        set.SQL().Add(QStringLiteral("select * from 表2 "));
        set.Open();
        benchmark::DoNotOptimize(set.RecordCount());
    }
}
BENCHMARK(BM_OpenConnection)->Unit(benchmark::kMicrosecond);

void BM_EditPost(benchmark::State& state) {
    auto set = Data().OpenSet(QStringLiteral("select * from 表2 "));
    TField* count = set->FieldByName(QStringLiteral("次数"));
    int32_t value = 0;
    for (auto _ : state) {
        set->Edit();
        // Counting up makes each post store a value different from the one before: 1, 2, 3 and so
        // on.
        count->SetAsInteger(++value);
        set->Post();
    }
}
BENCHMARK(BM_EditPost)->Unit(benchmark::kMicrosecond);

void BM_200Posts(benchmark::State& state) {
    auto set = Data().OpenSet(QStringLiteral("select * from 表1  order by 编号"));
    TField* mark = set->FieldByName(QStringLiteral("选中"));
    int32_t value = 0;
    for (auto _ : state) {
        // Flips between 1 and 0, so a pass writes the opposite of what the previous pass left in
        // the same 200 rows.
        value = 1 - value;
        for (int row = 0; row < 200; ++row) {
            set->MoveTo(row);
            set->Edit();
            mark->SetAsInteger(value);
            set->Post();
        }
    }
}
BENCHMARK(BM_200Posts)->Unit(benchmark::kMillisecond);

// The same 200 one-row commits on a side connection, to weigh the journal
// settings: the engine's WAL + NORMAL against SQLite's default rollback
// journal with FULL syncing.
void Commits(benchmark::State& state, const QString& journal, const QString& synchronous) {
    // A database of its own keeps the journal settings and updates away from the shared one. It is
    // filled before the loop, outside the timing.
    TestDatabase db;
    db.AddCharacters(200);
    db.Execute(QStringLiteral("PRAGMA journal_mode=") + journal);
    // SQLite keeps this setting per connection, so it has to be made through the same object that
    // runs the updates.
    db.Execute(QStringLiteral("PRAGMA synchronous=") + synchronous);
    int value = 0;
    for (auto _ : state) {
        value = 1 - value;
        // Rowids are counted from 1 here, while MoveTo in BM_200Posts starts at row 0.
        for (int row = 1; row <= 200; ++row)
            db.Execute(QStringLiteral("UPDATE 表1 SET 选中=%1 WHERE rowid=%2").arg(value).arg(row));
    }
}

void BM_200Commits_WalNormal(benchmark::State& state) {
    Commits(state, QStringLiteral("WAL"), QStringLiteral("NORMAL"));
}
BENCHMARK(BM_200Commits_WalNormal)->Unit(benchmark::kMillisecond);

// In DELETE mode SQLite creates and removes a journal file for each transaction, so 200 updates
// pay for that 200 times in one pass, besides the syncing.
void BM_200Commits_RollbackFull(benchmark::State& state) {
    Commits(state, QStringLiteral("DELETE"), QStringLiteral("FULL"));
}
BENCHMARK(BM_200Commits_RollbackFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
