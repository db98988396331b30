// The game on a full map: how many times faster than real time the headless clock runs, and what a
// layout rebuild and a merge cost there.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FullMap.h"
#include "engine/Log.h"
#include "rope/CustomRoll.h"
#include "rope/OutputReelController.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace lumora::bench {
namespace {

constexpr int kPlaySeconds = 30;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

FullMap& Map() {
  static std::unique_ptr<FullMap> map = std::make_unique<FullMap>();
  return *map;
}

}  // namespace

// Kept out of line so an instruction counter can be told to count only inside it.
__attribute__((noinline)) void MeasuredPlay(HeadlessGame& game, double seconds) {
  game.Advance(seconds);
}

namespace {

void BM_FullMapRealtimeMultiple(benchmark::State& state) {
  FullMap& map = Map();
  if (!map.Ready()) {
    state.SkipWithError(map.Why().c_str());
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    MeasuredPlay(map.game(), 1.0);
    cpu += CpuSeconds() - start;
  }
  const double seconds = static_cast<double>(state.iterations());
  state.counters["multiple"] = cpu > 0 ? seconds / cpu : 0;
  state.counters["frame_us"] = cpu / (seconds * 60) * 1e6;
  state.counters["rolls"] = FullMap::Map() ? FullMap::Map()->RollCount() : 0;
}
BENCHMARK(BM_FullMapRealtimeMultiple)->Iterations(kPlaySeconds)->Unit(benchmark::kMillisecond);

// The ring destroys every reel object and builds them again in ring order.
void BM_LayoutRebuild(benchmark::State& state) {
  FullMap& map = Map();
  InputReelGroup* ring = FullMap::Ring();
  if (!map.Ready() || !ring) {
    state.SkipWithError(map.Why().c_str());
    return;
  }
  for (auto _ : state) {
    ring->RegenarateAll();
    // Destroys are deferred to the end of a frame; the frame is part of the rebuild's cost.
    map.game().Frame();
  }
}
BENCHMARK(BM_LayoutRebuild)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A merge as the game makes it on a full ring, its animation cut short: the reels leave, the ring is
// rebuilt and the map's save file written. A reel is added back between merges, untimed.
void BM_Merge(benchmark::State& state) {
  FullMap& map = Map();
  RopeSystemController* rope = FullMap::Map();
  InputReelGroup* ring = FullMap::Ring();
  if (!map.Ready() || !rope || !ring) {
    state.SkipWithError(map.Why().c_str());
    return;
  }
  int merged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (rope->IsReelAddable()) rope->AddNewInputReel(0);
    map.game().Frame();
    state.ResumeTiming();
    rope->MergeInputReel([&merged](int, int) { ++merged; });
    ring->CompleteMerge();
    map.game().Frame();
  }
  state.counters["merged"] = merged;
}
BENCHMARK(BM_Merge)->Iterations(100)->Unit(benchmark::kMicrosecond);

// One `state` through the text protocol, whole, at the full map's rolls and then with the output reel
// topped up to a thousand: names and values come from tables, so the two should cost the same.
void BM_State(benchmark::State& state) {
  FullMap& map = Map();
  RopeSystemController* rope = FullMap::Map();
  // The merges before have taken a reel: the ring need not be full, only the rolls there.
  if (!rope || FullMap::Rolls() < FullMap::kRolls) {
    state.SkipWithError(map.Why().c_str());
    return;
  }
  OutputReelController* reel = rope->MOutputReelController;
  while (reel && reel->RollCount() < state.range(0)) {
    reel->AddRoll();
    while (!reel->Rolls.back()->IsFilled()) reel->Rolls.back()->AddFill();
  }
  map.game().Frame();
  for (auto _ : state) benchmark::DoNotOptimize(map.driver().Execute("state"));
  state.counters["rolls"] = FullMap::Rolls();
}
BENCHMARK(BM_State)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A tap through the driver as a test or a bot sends it: finger down, finger up, a quarter second.
void BM_DriverTaps(benchmark::State& state) {
  FullMap& map = Map();
  if (FullMap::Rolls() < FullMap::kRolls) {
    state.SkipWithError(map.Why().c_str());
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    map.driver().Execute("down MenuGame.Touch");
    map.driver().Execute("up MenuGame.Touch");
    map.driver().Execute("advance 0.25");
    cpu += CpuSeconds() - start;
  }
  state.counters["multiple"] = cpu > 0 ? 0.25 * static_cast<double>(state.iterations()) / cpu : 0;
}
BENCHMARK(BM_DriverTaps)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A game second on each kind of map, full: 0 spins an object, 1 and 3 walk decorations along a path.
void BM_MapSecond(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  auto map = std::make_unique<FullMap>(FullMap::kRolls, false, index);
  if (!map->Ready() || FullMap::MapIndex() != index) {
    state.SkipWithError(("map " + std::to_string(index) + ": " + map->Why()).c_str());
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    MeasuredPlay(map->game(), 1.0);
    cpu += CpuSeconds() - start;
  }
  state.counters["cpu_us_per_game_second"] = cpu / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_MapSecond)->Arg(0)->Arg(1)->Arg(3)->Iterations(30)->Unit(benchmark::kMillisecond);

// One hour of game time on a full ring that starts with no rolls: left alone, or with the screen held the
// whole hour (the rotor at full speed, hundreds of rolls wound and never sold). Each hour starts a fresh
// game; the time is the hour's alone. Registered last: the game's singletons follow the newest game, so
// the shared full map above is of no use once these have run.
void HourOfPlay(benchmark::State& state, bool held) {
  double cpu = 0;
  int hours = 0;
  int rolls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ring = std::make_unique<FullMap>(0, held);
    if (!ring->Ready()) {
      state.SkipWithError(ring->Why().c_str());
      return;
    }
    if (held) ring->driver().Execute("down MenuGame.Touch");
    state.ResumeTiming();
    const double start = CpuSeconds();
    MeasuredPlay(ring->game(), 3600.0);
    cpu += CpuSeconds() - start;
    state.PauseTiming();
    ++hours;
    rolls = FullMap::Rolls();
    ring.reset();
    state.ResumeTiming();
  }
  state.counters["multiple"] = cpu > 0 ? 3600.0 * hours / cpu : 0;
  state.counters["rolls"] = rolls;
}
void BM_HourIdle(benchmark::State& state) {
  HourOfPlay(state, false);
}
BENCHMARK(BM_HourIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_HourHeld(benchmark::State& state) {
  HourOfPlay(state, true);
}
BENCHMARK(BM_HourHeld)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora::bench

int main(int argc, char** argv) {
  lumora::Log::SetEchoToStderr(false);
  // --play-seconds=N: set up the full map, play N seconds inside MeasuredPlay and stop; for counting
  // instructions with valgrind's callgrind (--toggle-collect=*MeasuredPlay*).
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--play-seconds=", 15) != 0) continue;
    const double seconds = std::atof(argv[i] + 15);
    // --map=N after it: the full map on map N.
    int mapIndex = 0;
    for (int j = 1; j < argc; ++j)
      if (std::strncmp(argv[j], "--map=", 6) == 0) mapIndex = std::atoi(argv[j] + 6);
    lumora::bench::FullMap map(lumora::bench::FullMap::kRolls, false, mapIndex);
    if (!map.Ready() || !(seconds > 0)) {
      std::fprintf(stderr, "%s\n", map.Why().c_str());
      return 1;
    }
    // Setting the map up is not measured; under callgrind it runs uninstrumented, which is far quicker.
    CALLGRIND_START_INSTRUMENTATION;
    lumora::bench::MeasuredPlay(map.game(), seconds);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("{\"gameSeconds\": %g}\n", seconds);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
