/*
 * Turns an absence into a payment, leaving the amount at zero when a condition is not met.
 */
#include "frame/OfflineEarningsRule.h"

#include <algorithm>
#include <cmath>

namespace lumora::OfflineEarningsRule {

Earned Compute(const Terms& terms, int64_t secondsAway, double incomePerSecond) {
  Earned e;
  if (secondsAway < 0) return e;
  e.secondsAway = secondsAway;
  if (!terms.enabled || static_cast<double>(secondsAway) < terms.minSeconds) return e;
  if (!std::isfinite(incomePerSecond) || incomePerSecond <= 0.0) return e;
  const double capSeconds = std::max(0.0, terms.capHours) * 3600.0;
  // With share 0.5, a 2 hour cap and 3 per second, 10000 seconds away are paid as 7200: 0.5 * 3 *
  // 7200 = 10800.
  e.secondsPaid = static_cast<int64_t>(std::min(static_cast<double>(secondsAway), std::floor(capSeconds)));
  const double amount =
      std::clamp(terms.share, 0.0, 1.0) * incomePerSecond * static_cast<double>(e.secondsPaid);
  e.amount = std::isfinite(amount) ? amount : 0.0;
  return e;
}

}  // namespace lumora::OfflineEarningsRule
