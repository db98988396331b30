#pragma once

#include <cstdint>

namespace lumora {

// What the game earned while the player was away: a share of the income per second the map showed as
// they left, for the time away up to a cap. Shared by the game and the balance simulator.
namespace OfflineEarningsRule {

struct Terms {
  bool enabled = false;
  double share = 0.5;        // of the income per second, 0..1
  double capHours = 2.0;     // the longest absence that is paid
  double minSeconds = 60.0;  // a shorter absence pays nothing
};

struct Earned {
  double amount = 0.0;      // money to pay, 0 when nothing is due
  int64_t secondsAway = 0;  // the whole absence, as the clock told it (0 when the clock went back)
  int64_t secondsPaid = 0;  // the part of it that was paid for (capped)
};

// `secondsAway` is the wall clock now minus when the game left the screen: negative when the clock was
// set back, which pays nothing rather than guessing.
Earned Compute(const Terms& terms, int64_t secondsAway, double incomePerSecond);

}  // namespace OfflineEarningsRule
}  // namespace lumora
