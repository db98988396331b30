/*
 * Turns the count of opened gifts and the stored timer into a gift, a wait and a countdown.
 */
#include "bonus/GiftSchedule.h"

#include <algorithm>
#include <cmath>

namespace lumora::GiftSchedule {
namespace {

float NonNegative(float seconds) {
  return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

}  // namespace

GiftContent Of(int n, const GiftTimes& times) {
  if (n < kReelGifts) return {true, n + 1, 0};
  // With the default prices, n = 3 pays 100 + 100 * 1 = 200 and n = 4 pays 300.
  return {false, 0, times.BasePrice + times.StepPrice * static_cast<float>(n - 2)};
}

float DelayBeforeBox(int timer, const GiftTimes& times) {
  if (timer == -1) return NonNegative(times.First);
  if (timer == 0) return NonNegative(times.Second);
  return 0.0f;
}

int CountdownFrom(int timer, const GiftTimes& times) {
  return timer > 0 ? timer : times.Box;
}

}  // namespace lumora::GiftSchedule
