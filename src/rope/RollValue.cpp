/*
 * Adds up the gain of each strand at the income level, skipping strands with negative levels.
 */
#include "rope/RollValue.h"

namespace lumora::RollValue {

float Part(const GainCurve& roll, std::span<const int> strandLevels, int incomeLevel) {
  float value = 0.0f;
  for (int level : strandLevels)
    if (level >= 0) value += EconomyRule::Gain(roll, level, incomeLevel);
  return value;
}

}  // namespace lumora::RollValue
