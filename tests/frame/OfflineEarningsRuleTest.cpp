// What a time away pays, as values: the share, the cap, the minimum and a clock set back.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/OfflineEarningsRule.h"

namespace lumora {
namespace {

// Pay is share * income * seconds paid: 0.5 * 12.7 * 600 = 3810. The cap is in hours and the
// minimum in seconds, so three hours away pay for 7200 seconds, and exactly 60 seconds already
// count.
TEST(OfflineEarningsRule, PaysAShareOfTheIncomeForTheTimeAwayUpToTheCap) {
  const OfflineEarningsRule::Terms on{true, 0.5, 2.0, 60.0};
  OfflineEarningsRule::Terms off = on;
  off.enabled = false;
  struct Case {
    const char* what;
    OfflineEarningsRule::Terms terms;
    int64_t secondsAway;
    double perSecond;
    double amount;
    int64_t paid;
  } cases[] = {
      {"ten minutes at $12.7/s", on, 600, 12.7, 3810.0, 600},
      {"three hours with a two-hour cap", on, 3 * 3600, 12.7, 0.5 * 12.7 * 7200, 7200},
      {"the clock moved back", on, -3600, 12.7, 0.0, 0},
      {"shorter than the minimum", on, 59, 12.7, 0.0, 0},
      {"exactly the minimum", on, 60, 10.0, 300.0, 60},
      {"the option is off", off, 600, 12.7, 0.0, 0},
      {"nothing was earning", on, 600, 0.0, 0.0, 0},
      {"an income that is not a number", on, 600, std::nan(""), 0.0, 0},
  };
  // secondsPaid is 0 whenever nothing is paid, whatever the reason. secondsAway still reports the
  // whole absence, uncapped, and only a negative one becomes 0.
  for (const Case& c : cases) {
    const auto e = OfflineEarningsRule::Compute(c.terms, c.secondsAway, c.perSecond);
    EXPECT_NEAR(e.amount, c.amount, 1e-6) << c.what;
    EXPECT_EQ(e.secondsPaid, c.paid) << c.what;
    EXPECT_EQ(e.secondsAway, c.secondsAway < 0 ? 0 : c.secondsAway) << c.what;
  }
}

}  // namespace
}  // namespace lumora
