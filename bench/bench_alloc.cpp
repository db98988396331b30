// Heap allocations in steady play on a full map, counted by replacing the global allocator (and
// SQLite's, which does not go through it, counted apart). Steady play should allocate nothing per frame
// or fixed step. "perFrame" counts everything a frame allocates, its fixed steps included; "perFixedStep"
// what the fixed steps alone allocate. Prints one JSON object; --where also prints the call stacks of the
// first allocations seen.
#include <execinfo.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  constexpr long kWarmFrames = 120;
  constexpr long kFrames = 600;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--where") == 0) stacksLeft = 200;
  lumora::Log::SetEchoToStderr(false);
  const bool sqliteCounted = CountSqliteAllocations();
  lumora::bench::FullMap map;
  if (!map.Ready()) {
    std::fprintf(stderr, "%s\n", map.Why().c_str());
    return 1;
  }
  auto& counter = map.game().scene().CreateObject("StepCounter").AddComponent<StepCounter>();
  for (long i = 0; i < kWarmFrames; ++i) map.game().Frame();
  const long stepsBefore = counter.steps;
  long framesWithAllocations = 0;
  lumora::test::SetAllocationObserver(&GameAllocation);
  SetCounting(true);
  for (long i = 0; i < kFrames; ++i) {
    const long before = Total();
    map.game().Frame();
    if (Total() != before) ++framesWithAllocations;
  }
  SetCounting(false);
  const long steps = counter.steps - stepsBefore;
  auto perFrame = [&](Source s) { return static_cast<double>(counts[s][0] + counts[s][1]) / kFrames; };
  auto perStep = [&](Source s) { return steps > 0 ? static_cast<double>(counts[s][1]) / steps : 0.0; };
  std::printf(
      "{\"frames\": %ld, \"fixedSteps\": %ld, \"framesWithAllocations\": %ld, \"perFrame\": %.4f,"
      " \"perFixedStep\": %.4f, \"sqlitePerFrame\": %.4f, \"sqlitePerFixedStep\": %.4f, \"sqliteCounted\": "
      "%s}\n",
      kFrames, steps, framesWithAllocations, perFrame(kGame), perStep(kGame), perFrame(kSqlite),
      perStep(kSqlite), sqliteCounted ? "true" : "false");
  return 0;
}
