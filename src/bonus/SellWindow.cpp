/*
 * Pure timing and multiplier rules without state: the caller keeps the roll count, elapsed seconds
 * and multiplier and passes them in.
 */
#include "bonus/SellWindow.h"

#include <algorithm>

namespace lumora::SellWindow {

bool MayOpen(int rolls, int rollsToAsk) {
  return rolls > rollsToAsk;
}

bool StaysOpen(bool taken, int rolls, int rollsToAsk, float elapsed) {
  return !taken && MayOpen(rolls, rollsToAsk) && elapsed < kSeconds;
}

float Fill(float elapsed) {
  return (kSeconds - elapsed) / kSeconds;
}

// The latest threshold is tested first and each result is below the multiplier it needs, so the
// value never rises: at 11 s a 5 becomes 2 directly.
int CountdownStep(float elapsed, int multiplier) {
  if (elapsed > 10.5f && multiplier >= 3) return 2;
  if (elapsed > 7.0f && multiplier >= 4) return 3;
  if (elapsed > 3.5f && multiplier >= 5) return 4;
  return multiplier;
}

int AfterWindow(int multiplier) {
  return std::min(multiplier + 1, kMaxMultiplier);
}

}  // namespace lumora::SellWindow
