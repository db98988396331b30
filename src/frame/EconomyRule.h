#pragma once

namespace lumora {

// The three coefficients of a price: value(L) = Increment * L + Exponent^L * Base.
struct PriceCurve {
  float Base = 0;
  float Increment = 0;
  float Exponent = 1;
};

// A gain is a price curve over the rope level, scaled by the income level.
struct GainCurve {
  PriceCurve Shape;
  float IncomeMultiplier = 0;
};

// Prices and gains, in single precision as the wallet keeps them, with no rounding step. The game's
// configuration and the balance simulator both price through these.
namespace EconomyRule {

float Price(const PriceCurve& curve, int level);

// Gain(level, income) = Price(Shape, level) * (IncomeMultiplier * income + 1).
float Gain(const GainCurve& curve, int ropeLevel, int incomeLevel);

}  // namespace EconomyRule
}  // namespace lumora
