// Prices and gains over their coefficients, checked at the figures a designer works from.
#include <gtest/gtest.h>

#include "frame/EconomyRule.h"

namespace lumora {
namespace {

const PriceCurve kAddRope{10, 10, 1.01f};
const PriceCurve kMerge{50, 100, 1.04f};
const PriceCurve kIncome{100, 750, 2.5f};
const GainCurve kMoneyPoint{{1, 1, 1.1f}, 1};
const GainCurve kRoll{{1, 1, 1.1f}, 1.05f};

TEST(EconomyRule, PricesFollowOneCurveFromTheirBaseAtLevelZero) {
  const struct {
    PriceCurve curve;
    int level;
    float price;
  } cases[] = {
      {kAddRope, 0, 10},        {kAddRope, 1, 20.1f},
      {kAddRope, 2, 30.201f},   {kAddRope, 10, 111.046f},
      {kMerge, 0, 50},          {kMerge, 1, 152},
      {kMerge, 2, 254.08f},     {kIncome, 0, 100},
      {kIncome, 1, 1000},       {kIncome, 2, 2125},
      {kIncome, 5, 13515.625f}, {{7, 0, 1}, 40, 7},  // no growth at all: every level costs the base
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EconomyRule::Price(c.curve, c.level), c.price, c.price * 1e-5f)
        << c.curve.Base << "/" << c.curve.Increment << "/" << c.curve.Exponent << " level " << c.level;
}

TEST(EconomyRule, GainsScaleTheCurveByTheIncomeLevel) {
  const struct {
    GainCurve curve;
    int ropeLevel, incomeLevel;
    float gain;
  } cases[] = {
      {kMoneyPoint, 0, 0, 1},
      {kMoneyPoint, 0, 1, 2},
      {kMoneyPoint, 1, 0, 2.1f},
      {kMoneyPoint, 2, 1, 6.42f},
      {kRoll, 1, 1, 4.305f},
      {kRoll, 0, 0, 1},
      {{{1, 1, 1.1f}, 0}, 3, 9, 4.331f},  // without an income multiplier the income level does nothing
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EconomyRule::Gain(c.curve, c.ropeLevel, c.incomeLevel), c.gain, 1e-4f)
        << "rope " << c.ropeLevel << " income " << c.incomeLevel;
}

}  // namespace
}  // namespace lumora
