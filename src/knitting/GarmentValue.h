#pragma once

#include "frame/EconomyRule.h"

namespace lumora {

// What a garment sells for: the roll gain of the best rope on the map at the income level, times the
// garment's own price.
namespace GarmentValue {

// A map without reels reports level -1, which would price the garment below nothing: it counts as 0.
float Price(const GainCurve& roll, int maxRopeLevel, int incomeLevel, int garmentPrice);

}  // namespace GarmentValue
}  // namespace lumora
