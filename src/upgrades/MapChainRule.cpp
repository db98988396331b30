/*
 * Works out whether a map leads to another and how far the player is towards it. In a chain the
 * limit grows with each map and counts rope gained since arrival; otherwise one base limit is held
 * against the whole total.
 */
#include "upgrades/MapChainRule.h"

#include <algorithm>
#include <cmath>

namespace lumora::MapChainRule {

bool LeadsOn(const Terms& terms, int mapIndex) {
  if (!terms.chain) return mapIndex == 0;
  // With three maps, 0 and 1 lead on and 2 does not.
  return mapIndex >= 0 && mapIndex + 1 < terms.mapCount;
}

float Limit(const Terms& terms, int mapIndex) {
  if (!terms.chain) return terms.baseLimit;
  return terms.baseLimit * std::pow(terms.growth, static_cast<float>(std::max(0, mapIndex)));
}

float Progress(const Terms& terms, int mapIndex, float totalRope, float totalRopeOnArrival) {
  const float limit = Limit(terms, mapIndex);
  // A limit of nothing is reached at once.
  if (!(limit > 0.0f)) return 1.0f;
  const float collected = terms.chain ? totalRope - totalRopeOnArrival : totalRope;
  const float p = collected / limit;
  // Base 100 and growth 2 give map 2 a limit of 400, so 300 collected is 0.75. Values above 1 are
  // not capped.
  return std::isfinite(p) ? std::max(0.0f, p) : 0.0f;
}

}  // namespace lumora::MapChainRule
