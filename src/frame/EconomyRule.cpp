/*
 * Evaluates the level-based price and gain formulas; at level 0 a price is just Base, since
 * Exponent^0 is 1.
 */
#include "frame/EconomyRule.h"

#include <cmath>

namespace lumora::EconomyRule {

float Price(const PriceCurve& curve, int level) {
  const float l = static_cast<float>(level);
  return curve.Increment * l + std::pow(curve.Exponent, l) * curve.Base;
}

float Gain(const GainCurve& curve, int ropeLevel, int incomeLevel) {
  return Price(curve.Shape, ropeLevel) * (curve.IncomeMultiplier * static_cast<float>(incomeLevel) + 1.0f);
}

}  // namespace lumora::EconomyRule
