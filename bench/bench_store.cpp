// Store speed: writes a second on disk (each SetInt its own committed transaction, as the game
// writes), with the shipped synchronous mode NORMAL and with FULL, and reads a second from the
// memory cache. The profile folder is a fresh temporary one under $TOYRACE_BENCH_DIR, else $TMPDIR,
// else /tmp; put it on the disk you want to measure.
//
//   bench_store --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/KvStore.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"

namespace {

class Profile {
 public:
  Profile() {
    const char* base = std::getenv("TOYRACE_BENCH_DIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/toyrace-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Profile() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A working set of car ownership keys.
std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(game::keys::CarLocked(i));
  return keys;
}

void Writes(benchmark::State& state, platform::Synchronous mode) {
  Profile profile;
  platform::Engine engine;
  game::OpenProfile(engine, profile.path(), mode);
  game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  if (!prefs.kv().onDisk()) {
    state.SkipWithError("the store did not open on disk");
    return;
  }
  const std::vector<std::string> keys = Keys(200);
  std::size_t i = 0;
  for (auto _ : state) {
    prefs.SetInt(keys[i % keys.size()], static_cast<int>(i));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(profile.path());
}

void BM_SetIntOnDiskNormal(benchmark::State& state) { Writes(state, platform::Synchronous::Normal); }
void BM_SetIntOnDiskFull(benchmark::State& state) { Writes(state, platform::Synchronous::Full); }

// Ten writes that belong together, in one transaction.
void BM_TenSetIntInOneTransactionNormal(benchmark::State& state) {
  Profile profile;
  platform::Engine engine;
  game::OpenProfile(engine, profile.path(), platform::Synchronous::Normal);
  game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  const std::vector<std::string> keys = Keys(10);
  int v = 0;
  for (auto _ : state) {
    auto tx = prefs.Begin();
    for (const std::string& k : keys) prefs.SetInt(k, ++v);
    tx.Commit();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}

void BM_GetIntFromCache(benchmark::State& state) {
  Profile profile;
  platform::Engine engine;
  game::OpenProfile(engine, profile.path(), platform::Synchronous::Normal);
  game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  const std::vector<std::string> keys = Keys(200);
  {
    auto tx = prefs.Begin();
    for (std::size_t k = 0; k < keys.size(); ++k) prefs.SetInt(keys[k], static_cast<int>(k));
    tx.Commit();
  }
  std::size_t i = 0;
  long long sum = 0;
  for (auto _ : state) {
    sum += prefs.GetInt(keys[i % keys.size()]);
    ++i;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_SetIntOnDiskNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SetIntOnDiskFull)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TenSetIntInOneTransactionNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GetIntFromCache)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
