// The preference store: cached reads, committed writes, opening a full profile, writes and
// retries while another program holds the file (what a frame pays), and a backup.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/store/PersistentStore.h"

namespace {

namespace fs = std::filesystem;

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string t = (fs::temp_directory_path() / "rb-bench-store-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~ScratchDir() { fs::remove_all(path); }
};

void Fill(rb::PersistentStore& s, int keys) {
  for (int i = 0; i < keys; ++i) {
    const std::string k = "key" + std::to_string(i);
    if (i % 3 == 0) s.SetInt(k, i);
    if (i % 3 == 1) s.SetFloat(k, i * 0.5f);
    if (i % 3 == 2) s.SetString(k, std::string(40, 'a' + i % 26));
  }
}

void BM_GetInt(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  Fill(*s, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(s->GetInt("key999"));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  Fill(*s, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(s->GetString("key998"));
}
BENCHMARK(BM_GetString);

void BM_SetIntUnchanged(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  s->SetInt("volume", 5);
  for (auto _ : state) s->SetInt("volume", 5);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_SetIntCommitted(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  Fill(*s, 1000);
  int i = 0;
  for (auto _ : state) s->SetInt("coins", ++i);
}
BENCHMARK(BM_SetIntCommitted);

void BM_SetStringCommitted(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  Fill(*s, 1000);
  std::string v(static_cast<size_t>(state.range(0)), 'x');
  size_t i = 0;
  for (auto _ : state) {
    v[i++ % v.size()] ^= 1;
    s->SetString("mission.progress", v);
  }
}
BENCHMARK(BM_SetStringCommitted)->Arg(64)->Arg(4096);

void BM_OpenProfile(benchmark::State& state) {
  ScratchDir dir;
  const std::string path = (dir.path / "profile.db").string();
  Fill(*rb::PersistentStore::Open(path), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rb::PersistentStore::Open(path));
}
BENCHMARK(BM_OpenProfile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Another program in the middle of a change (BEGIN IMMEDIATE held on its own connection).
struct Holder {
  sqlite3* db = nullptr;
  explicit Holder(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~Holder() {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

// Once the file was found held, a write is a cache update.
void BM_SetIntWhileFileHeld(benchmark::State& state) {
  ScratchDir dir;
  const std::string path = (dir.path / "profile.db").string();
  auto s = rb::PersistentStore::Open(path);
  Fill(*s, 1000);
  Holder other(path);
  int i = 0;
  s->SetInt("coins", ++i);  // finds it held
  for (auto _ : state) s->SetInt("coins", ++i);
}
BENCHMARK(BM_SetIntWhileFileHeld);

// The most a frame waits on a held file: the first write that finds it held, and each
// retry while it stays held, cost one short wait.
void BM_RetryWhileFileHeld(benchmark::State& state) {
  ScratchDir dir;
  const std::string path = (dir.path / "profile.db").string();
  auto s = rb::PersistentStore::Open(path);
  Fill(*s, 1000);
  Holder other(path);
  s->SetInt("coins", 1);
  auto later = std::chrono::steady_clock::now();
  for (auto _ : state) {
    later += std::chrono::seconds(2);
    s->Maintain(later);
  }
}
BENCHMARK(BM_RetryWhileFileHeld)->Unit(benchmark::kMillisecond);

// One backup of a profile of that many keys (at most one a minute, and one at exit).
void BM_Backup(benchmark::State& state) {
  ScratchDir dir;
  auto s = rb::PersistentStore::Open((dir.path / "profile.db").string());
  Fill(*s, static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    s->SetInt("coins", ++i);
    s->Shutdown();
  }
}
BENCHMARK(BM_Backup)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
