// The cost of one committed save and one load through SaveStore, each next to the bare SQLite
// call it wraps.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/store/SaveStore.h"
#include "tests/support/TempDir.h"

namespace {

void BM_SaveStoreSaveInt(benchmark::State& state) {
  engine::testing::TempDir dir;
  engine::SaveStore store(dir.path() / "saves.db");
  int value = 0;
  for (auto _ : state) store.SaveInt("coins", ++value);
}
BENCHMARK(BM_SaveStoreSaveInt);

// The saves table opened with the raw API: same schema and pragmas, statements reused.
class BareSaves {
 public:
  explicit BareSaves(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE saves(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO saves(key, type, value) VALUES(?1, 'int', ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM saves WHERE key = ?1", -1, &select_, nullptr);
  }
  ~BareSaves() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  BareSaves(const BareSaves&) = delete;
  BareSaves& operator=(const BareSaves&) = delete;

  bool Save(const char* key, int value) {
    sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return done;
  }

  int Load(const char* key) {
    sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
    const int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : -1;
    sqlite3_reset(select_);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

void BM_BareSqliteCommit(benchmark::State& state) {
  engine::testing::TempDir dir;
  BareSaves saves(dir.path() / "saves.db");
  int value = 0;
  for (auto _ : state) {
    if (!saves.Save("coins", ++value)) state.SkipWithError("bare commit failed");
  }
}
BENCHMARK(BM_BareSqliteCommit);

// Store saves and bare commits of the same row, in alternating runs of 256, so whatever else
// loads the machine falls on both alike. Each writes a file of its own with the same table:
// on one shared file each connection would catch up with the other's changes before writing,
// and the checkpoint that empties the log would land on whichever run crossed its threshold;
// apart, both go through the very same sequence of commits and checkpoints. The counter
// `save_over_commit` is the store's time over the bare one's; the goal is at most 1.2.
void BM_SaveAgainstBareCommitSideBySide(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRun = 256;
  engine::testing::TempDir dir;
  engine::SaveStore store(dir.path() / "store.db");
  BareSaves bare(dir.path() / "bare.db");
  Clock::duration storeTime{};
  Clock::duration bareTime{};
  int value = 0;
  const auto timeStore = [&] {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRun; ++i) store.SaveInt("coins", ++value);
    storeTime += Clock::now() - start;
  };
  const auto timeBare = [&] {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRun; ++i) {
      if (!bare.Save("coins", ++value)) state.SkipWithError("bare commit failed");
    }
    bareTime += Clock::now() - start;
  };
  bool storeFirst = true;
  for (auto _ : state) {
    if (storeFirst) {
      timeStore();
      timeBare();
    } else {
      timeBare();
      timeStore();
    }
    storeFirst = !storeFirst;
  }
  state.counters["save_over_commit"] = std::chrono::duration<double>(storeTime).count() /
                                       std::chrono::duration<double>(bareTime).count();
}
BENCHMARK(BM_SaveAgainstBareCommitSideBySide)->Repetitions(5);

void BM_SaveStoreLoadInt(benchmark::State& state) {
  engine::testing::TempDir dir;
  engine::SaveStore store(dir.path() / "saves.db");
  store.SaveInt("coins", 42);
  for (auto _ : state) benchmark::DoNotOptimize(store.LoadInt("coins", 0));
}
BENCHMARK(BM_SaveStoreLoadInt);

void BM_BareSqliteRead(benchmark::State& state) {
  engine::testing::TempDir dir;
  BareSaves saves(dir.path() / "saves.db");
  saves.Save("coins", 42);
  for (auto _ : state) benchmark::DoNotOptimize(saves.Load("coins"));
}
BENCHMARK(BM_BareSqliteRead);

}  // namespace

BENCHMARK_MAIN();
