#pragma once

#include <functional>

#include "engine/services/WallClock.h"

namespace lumora {

// A calendar clock for a game on a virtual clock: it starts at the machine's time, runs with the game's
// seconds, and moves on (or back) when told, as the time a player spends away from the game.
class HeadlessWallClock final : public WallClock {
 public:
  explicit HeadlessWallClock(std::function<double()> gameSeconds);

  double Now() const override { return start_ + moved_ + gameSeconds_(); }
  // Seconds pass (or, negative, the clock is set back) without the game running.
  void MoveOn(double seconds) { moved_ += seconds; }

 private:
  std::function<double()> gameSeconds_;
  double start_;
  double moved_ = 0.0;
};

}  // namespace lumora
