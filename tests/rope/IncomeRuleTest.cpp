// What the rotor pays each half turn and the rate the HUD shows, and what a wound roll part is worth.
#include <gtest/gtest.h>

#include <vector>

#include "rope/IncomeRule.h"
#include "rope/RollValue.h"

namespace lumora {
namespace {

const GainCurve kMoneyPoint{{1, 1, 1.1f}, 1};
const GainCurve kRoll{{1, 1, 1.1f}, 1.05f};

TEST(IncomeRule, APaymentSumsTheReelsAndTheRateCountsTwoPaymentsATurn) {
  const struct {
    std::vector<int> levels;
    int incomeLevel;
    float bonus;
    float degreesPerSecond;
    float payment, perSecond;
  } cases[] = {
      {{0}, 0, 1, 175, 1, 0.9722f},          // $1.0/s on the HUD while the rotor runs
      {{0}, 0, 1, 175 * 0.15f, 1, 0.1458f},  // $0.1/s while it idles
      {{0, 1}, 0, 1, 360, 3.1f, 6.2f},
      {{0, 1}, 1, 1, 360, 6.2f, 12.4f},
      {{0, 1}, 0, 3, 360, 9.3f, 18.6f},  // the money bonus multiplies the payment
      {{}, 0, 1, 360, 0, 0},             // only special reels: nothing, but still a payment
      {{2}, 0, 1, 0, 3.21f, 0},          // a stopped rotor earns nothing per second
  };
  for (const auto& c : cases) {
    const float payment = IncomeRule::Payment(kMoneyPoint, c.levels, c.incomeLevel, c.bonus);
    EXPECT_NEAR(payment, c.payment, 1e-4f) << ::testing::PrintToString(c.levels);
    EXPECT_NEAR(IncomeRule::PerSecond(c.degreesPerSecond, payment), c.perSecond, 1e-3f)
        << ::testing::PrintToString(c.levels) << " at " << c.degreesPerSecond;
  }
}

TEST(RollValue, APartIsWorthTheRollGainOfEachStrand) {
  const struct {
    std::vector<int> strands;
    int incomeLevel;
    float value;
  } cases[] = {
      {{0}, 0, 1},          {{1}, 1, 4.305f}, {{0, 1, 1}, 0, 5.2f},
      {{1, -1}, 1, 4.305f},  // a material in no rope record is worth nothing, not a negative gain
      {{}, 3, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RollValue::Part(kRoll, c.strands, c.incomeLevel), c.value, 1e-4f)
        << ::testing::PrintToString(c.strands);
}

}  // namespace
}  // namespace lumora
