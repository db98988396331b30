#pragma once

#include <span>

#include "frame/EconomyRule.h"

namespace lumora {

// What a wound roll part is worth when the rolls are sold: the roll gain of each strand's rope level at
// the income level. Rolls are valued when sold, so an income upgrade raises old rolls too.
namespace RollValue {

// A strand whose material is in no rope record (level below 0) is worth nothing.
float Part(const GainCurve& roll, std::span<const int> strandLevels, int incomeLevel);

}  // namespace RollValue
}  // namespace lumora
