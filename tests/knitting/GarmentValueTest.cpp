// What a finished garment sells for.
#include <gtest/gtest.h>

#include "knitting/GarmentValue.h"

namespace lumora {
namespace {

TEST(GarmentValue, TheBestRopeOnTheMapAtTheIncomeLevelTimesTheGarmentsPrice) {
  const GainCurve roll{{1, 1, 1.1f}, 1.05f};
  const struct {
    int maxRopeLevel, incomeLevel, garmentPrice;
    float price;
  } cases[] = {
      {3, 0, 100, 433.1f}, {0, 0, 100, 100},
      {1, 1, 100, 430.5f}, {-1, 0, 100, 100},  // a map without reels prices as level 0
      {2, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(GarmentValue::Price(roll, c.maxRopeLevel, c.incomeLevel, c.garmentPrice), c.price, 1e-2f)
        << "level " << c.maxRopeLevel << " income " << c.incomeLevel;
}

}  // namespace
}  // namespace lumora
