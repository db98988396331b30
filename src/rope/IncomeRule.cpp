/*
 * Stateless income arithmetic that sums the gains for one collection and turns a payment into a
 * rate.
 */
#include "rope/IncomeRule.h"

namespace lumora::IncomeRule {

float Payment(const GainCurve& moneyPoint, std::span<const int> ropeLevels, int incomeLevel,
              float bonusMultiplier) {
  float money = 0.0f;
  for (int level : ropeLevels) money += EconomyRule::Gain(moneyPoint, level, incomeLevel);
  return money * bonusMultiplier;
}

float PerSecond(float degreesPerSecond, float payment) {
  // 90 degrees per second with payment 10 gives 5.
  return degreesPerSecond / 360.0f * 2.0f * payment;
}

}  // namespace lumora::IncomeRule
