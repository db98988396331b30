/*
 * Works out a garment's selling price from rope level, income level and its own price factor.
 */
#include "knitting/GarmentValue.h"

#include <algorithm>

namespace lumora::GarmentValue {

float Price(const GainCurve& roll, int maxRopeLevel, int incomeLevel, int garmentPrice) {
  return EconomyRule::Gain(roll, std::max(maxRopeLevel, 0), incomeLevel) * static_cast<float>(garmentPrice);
}

}  // namespace lumora::GarmentValue
