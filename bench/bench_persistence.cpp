/*
 * Times single preference writes, preference reads and whole-file saves, one call per iteration,
 * inside a temporary folder that each benchmark creates and removes again. Every timed call goes
 * through a recorder, which hands its duration to the benchmark library and keeps it as a sample.
 * Once the loop ends, the recorder sorts the samples and publishes the median, 99th percentile and
 * maximum as counters. The library sees just the durations handed to it, so the registrations need
 * UseManualTime.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The benchmark writes real files with real syncs, so it needs a real folder; /tmp unless told otherwise.
class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("LUMORA_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/lumora-bench-XXXXXX";
    // mkdtemp replaces the X's inside pattern's own buffer, so the name is copied after the call
    // and only on success. An empty path_ tells the destructor there is nothing to remove.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would own the same folder, and the first of the two destroyed would delete it under the
  // other.
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A frame cares about the slow calls, so the tail is reported next to the median.
class LatencyRecorder {
 public:
  explicit LatencyRecorder(benchmark::State& state) : state_(state) { micros_.reserve(1 << 16); }

  template <typename Call>
  void Time(Call&& call) {
    const Clock::time_point start = Clock::now();
    call();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state_.SetIterationTime(seconds);
    micros_.push_back(seconds * 1e6);
  }

  void Report() {
    if (micros_.empty()) return;
    std::sort(micros_.begin(), micros_.end());
    state_.counters["p50_us"] = At(0.50);
    state_.counters["p99_us"] = At(0.99);
    state_.counters["max_us"] = micros_.back();
  }

 private:
  double At(double quantile) const {
    // Rounds to the nearest rank: with 1000 samples, p99 gives 0.99 * 999 + 0.5 = 989.51, so index
    // 989. The size must not be zero, or size() - 1 wraps; Report returns early in that case.
    const size_t index = static_cast<size_t>(quantile * static_cast<double>(micros_.size() - 1) + 0.5);
    return micros_[std::min(index, micros_.size() - 1)];
  }

  benchmark::State& state_;
  std::vector<double> micros_;
};

const std::vector<std::string>& GameKeys() {
  static const std::vector<std::string> keys = {
      "PREF_MONEY",          "PREF_ROPE",        "PREF_TOTAL_ROPE",           "PREF_GIFT_TIMER",
      "PREF_ADD_ROPE_LEVEL", "PREF_MERGE_LEVEL", "PREF_INCOME_UPGRADE_LEVEL", "PREF_MAP_UPGRADE_LEVEL"};
  return keys;
}

std::unique_ptr<lumora::SqlitePreferenceStore> OpenStore(const BenchFolder& folder, benchmark::State& state) {
  std::string error;
  auto store = lumora::SqlitePreferenceStore::OpenFile(folder.Path() / "prefs.sqlite3", &error);
  if (!store) state.SkipWithError(("cannot open the store: " + error).c_str());
  return store;
}

void BM_PreferenceSetFloat(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it: the store goes first, then its
  // files are deleted.
  BenchFolder folder;
  auto store = OpenStore(folder, state);
  if (!store) return;
  const std::vector<std::string>& keys = GameKeys();
  LatencyRecorder recorder(state);
  size_t i = 0;
  float money = 15.0f;
  for (auto _ : state) {
    // A new value for every write, so no call stores what its key already holds.
    money += 1.25f;
    recorder.Time([&] { store->SetFloat(keys[i++ % keys.size()], money); });
  }
  recorder.Report();
}
BENCHMARK(BM_PreferenceSetFloat)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_PreferenceGetFloat(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenStore(folder, state);
  if (!store) return;
  const std::vector<std::string>& keys = GameKeys();
  // Fills every key first, so the timed reads look up stored values and not the 0.0f default.
  for (const std::string& key : keys) store->SetFloat(key, 42.0f);
  LatencyRecorder recorder(state);
  size_t i = 0;
  for (auto _ : state) {
    recorder.Time([&] { benchmark::DoNotOptimize(store->GetFloat(keys[i++ % keys.size()], 0.0f)); });
  }
  recorder.Report();
}
BENCHMARK(BM_PreferenceGetFloat)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

std::string SaveText() {
  return R"({"version":3,"money":1234567.5,"rope":88.25,"totalRope":990312.75,"mapLevel":4,)"
         R"("ropeSystem":2,"levels":{"add":17,"merge":9,"income":23},"tutorialDone":true,)"
         R"("knitTutorialDone":false,"sound":true,"vibration":true,"giftTimer":1800,"gift":3,)"
         R"("knitItems":[1,1,0,1,0,0,0,0,1,0],"rateUs":{"asked":true,"accepted":false}})";
}

void BM_AtomicSave(benchmark::State& state) {
  BenchFolder folder;
  const fs::path target = folder.Path() / "save.json";
  const std::string text = SaveText();
  LatencyRecorder recorder(state);
  std::string error;
  bool ok = true;
  // The save stands left of && so it still runs after an earlier failure, while ok, once false,
  // stays false.
  for (auto _ : state) recorder.Time([&] { ok = lumora::WriteFileAtomically(target, text, &error) && ok; });
  if (!ok) state.SkipWithError(("a save failed: " + error).c_str());
  state.counters["bytes"] = static_cast<double>(text.size());
  recorder.Report();
}
BENCHMARK(BM_AtomicSave)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
