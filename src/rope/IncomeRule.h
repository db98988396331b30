#pragma once

#include <span>

#include "frame/EconomyRule.h"

namespace lumora {

// What the rotor pays: the money point collects every half turn, and the HUD shows the rate at the
// steady speed. Shared by the rotor and the balance simulator.
namespace IncomeRule {

// One collection: each ordinary reel's money-point gain at the income level, times the money bonus
// (1 when none runs). The caller passes only ordinary levels: special reels pay nothing here.
float Payment(const GainCurve& moneyPoint, std::span<const int> ropeLevels, int incomeLevel,
              float bonusMultiplier);

// Money per second at a rotor speed in degrees per second: two collections per turn.
float PerSecond(float degreesPerSecond, float payment);

}  // namespace IncomeRule
}  // namespace lumora
