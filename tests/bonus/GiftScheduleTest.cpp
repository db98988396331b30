// What each gift is and when the box comes back.
#include <gtest/gtest.h>

#include "bonus/GiftSchedule.h"

namespace lumora {
namespace {

TEST(GiftSchedule, ThreeReelDesignsThenMoneyGrowingByItsStep) {
  const GiftTimes times;
  const struct {
    int n;
    bool reel;
    int design;
    float money;
  } cases[] = {
      {0, true, 1, 0},    {1, true, 2, 0},    {2, true, 3, 0},
      {3, false, 0, 200}, {4, false, 0, 300}, {10, false, 0, 900},
  };
  for (const auto& c : cases) {
    const GiftContent gift = GiftSchedule::Of(c.n, times);
    EXPECT_EQ(gift.IsReel, c.reel) << c.n;
    EXPECT_EQ(gift.ReelDesign, c.design) << c.n;
    EXPECT_FLOAT_EQ(gift.Money, c.money) << c.n;
  }
  EXPECT_FLOAT_EQ(GiftSchedule::Of(3, GiftTimes{60, 15, 300, 50, 25}).Money, 75);
}

TEST(GiftSchedule, TheStoredTimerDecidesTheWaitAndTheCountdown) {
  const GiftTimes times;
  const struct {
    int timer;
    float delay;
    int countdown;
  } cases[] = {
      {-1, 60, 300},  // never started: the first wait
      {0, 15, 300},   // after a gift: the short wait
      {120, 0, 120},  // a countdown under way resumes at once
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(GiftSchedule::DelayBeforeBox(c.timer, times), c.delay) << c.timer;
    EXPECT_EQ(GiftSchedule::CountdownFrom(c.timer, times), c.countdown) << c.timer;
  }
  EXPECT_FLOAT_EQ(GiftSchedule::DelayBeforeBox(-1, GiftTimes{-5, 15, 300, 100, 100}), 0)
      << "no negative wait";
}

}  // namespace
}  // namespace lumora
