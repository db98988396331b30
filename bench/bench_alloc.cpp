// Heap allocations over a game hour of full-map play after a warm-up, left alone and with the screen held
// (hundreds of rolls wound), counted by replacing the global allocator (and SQLite's, which does not go
// through it, counted apart). Steady play should allocate nothing. "perFrame" counts everything a frame
// of the idle hour allocates, its fixed steps included; "perFixedStep" what the fixed steps alone allocate;
// "hourIdle" and "hourHeld" the hours' totals. Prints one JSON object; --where also prints the call stacks
// of the first allocations seen; --seconds=N plays N game seconds instead of the hour.
#include <execinfo.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FullMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "support/CountingAllocator.h"

namespace {

enum Source { kGame, kSqlite };

std::atomic<bool> counting{false};
// [source][inside a fixed step]
std::atomic<long> counts[2][2] = {};
int stacksLeft = 0;

long Total() {
  long sum = 0;
  for (auto& bySource : counts)
    for (auto& n : bySource) sum += n.load();
  return sum;
}

void SetCounting(bool on) {
  counting = on;
  lumora::test::SetAllocationCounting(on);
}

void Note(Source source) {
  if (!counting.load(std::memory_order_relaxed)) return;
  counts[source][lumora::Time::inFixedStep() ? 1 : 0].fetch_add(1, std::memory_order_relaxed);
  // SQLite's own stacks all look alike; the game's are the ones worth reading.
  if (stacksLeft <= 0 || source == kSqlite) return;
  --stacksLeft;
  SetCounting(false);
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fprintf(stderr, "-- allocation %s a fixed step\n", lumora::Time::inFixedStep() ? "inside" : "outside");
  backtrace_symbols_fd(frames, n, 2);
  SetCounting(true);
}

void GameAllocation() {
  Note(kGame);
}

sqlite3_mem_methods sqliteDefault;

void* SqliteMalloc(int n) {
  Note(kSqlite);
  return sqliteDefault.xMalloc(n);
}
void* SqliteRealloc(void* p, int n) {
  Note(kSqlite);
  return sqliteDefault.xRealloc(p, n);
}

// Before any connection opens: SQLite takes its allocator only before it initialises.
bool CountSqliteAllocations() {
  if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqliteDefault) != SQLITE_OK) return false;
  sqlite3_mem_methods counted = sqliteDefault;
  counted.xMalloc = SqliteMalloc;
  counted.xRealloc = SqliteRealloc;
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}

// Counts the fixed steps the frames ran.
class StepCounter final : public lumora::Component {
 public:
  void FixedUpdate() override { ++steps; }
  long steps = 0;
};

struct Hour {
  long frames = 0, steps = 0, framesWithAllocations = 0;
  long game[2] = {}, sqlite[2] = {};  // [outside, inside a fixed step]
};

// One game hour on a full map after a warm-up, the screen left alone or held from the start.
Hour PlayHour(bool held, long warmFrames, long frames) {
  Hour hour;
  lumora::bench::FullMap map(lumora::bench::FullMap::kRolls, held);
  if (!map.Ready()) {
    std::fprintf(stderr, "%s\n", map.Why().c_str());
    return hour;
  }
  if (held) map.driver().Execute("down MenuGame.Touch");
  auto& counter = map.game().scene().CreateObject("StepCounter").AddComponent<StepCounter>();
  for (long i = 0; i < warmFrames; ++i) map.game().Frame();
  const long stepsBefore = counter.steps;
  for (auto& bySource : counts)
    for (auto& n : bySource) n = 0;
  SetCounting(true);
  for (long i = 0; i < frames; ++i) {
    const long before = Total();
    map.game().Frame();
    if (Total() != before) ++hour.framesWithAllocations;
  }
  SetCounting(false);
  hour.frames = frames;
  hour.steps = counter.steps - stepsBefore;
  for (int inStep = 0; inStep < 2; ++inStep) {
    hour.game[inStep] = counts[kGame][inStep];
    hour.sqlite[inStep] = counts[kSqlite][inStep];
  }
  return hour;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr long kWarmFrames = 120;
  constexpr long kHourFrames = 3600L * 60L;
  long frames = kHourFrames;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0) stacksLeft = 200;
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) frames = std::atol(argv[i] + 10) * 60L;
  }
  lumora::Log::SetEchoToStderr(false);
  const bool sqliteCounted = CountSqliteAllocations();
  lumora::test::SetAllocationObserver(&GameAllocation);
  // The games are made one after the other: the game's singletons follow the newest.
  const Hour idle = PlayHour(false, kWarmFrames, frames);
  const Hour held = PlayHour(true, kWarmFrames, frames);
  if (idle.frames == 0 || held.frames == 0) return 1;
  const auto perFrame = [](const long(&n)[2], long f) { return static_cast<double>(n[0] + n[1]) / f; };
  const auto perStep = [](const long(&n)[2], long steps) {
    return steps > 0 ? static_cast<double>(n[1]) / steps : 0.0;
  };
  std::printf(
      "{\"frames\": %ld, \"fixedSteps\": %ld, \"framesWithAllocations\": %ld, \"perFrame\": %.4f,"
      " \"perFixedStep\": %.4f, \"sqlitePerFrame\": %.4f, \"sqlitePerFixedStep\": %.4f, \"sqliteCounted\": "
      "%s, \"hourIdle\": %ld, \"hourHeld\": %ld, \"hourHeldFramesWithAllocations\": %ld,"
      " \"sqliteHourIdle\": %ld, \"sqliteHourHeld\": %ld, \"gameSeconds\": %ld}\n",
      idle.frames, idle.steps, idle.framesWithAllocations, perFrame(idle.game, idle.frames),
      perStep(idle.game, idle.steps), perFrame(idle.sqlite, idle.frames), perStep(idle.sqlite, idle.steps),
      sqliteCounted ? "true" : "false", idle.game[0] + idle.game[1], held.game[0] + held.game[1],
      held.framesWithAllocations, idle.sqlite[0] + idle.sqlite[1], held.sqlite[0] + held.sqlite[1],
      frames / 60L);
  return 0;
}
