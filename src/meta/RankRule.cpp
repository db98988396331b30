#include "meta/RankRule.h"

#include <algorithm>

namespace lumora::RankRule {

int BotScore(std::span<const int> jitter, int step, int bot) {
  if (jitter.empty()) return 0;
  const int last = static_cast<int>(jitter.size()) - 1;
  const int r = std::clamp(bot, 0, last);
  return jitter[static_cast<size_t>(r)] + step * (last - r);
}

int PlayerRank(int rope, std::span<const int> jitter, int step) {
  // Scores fall as r grows: the first bot from the bottom with at least the player's rope is the one
  // directly above the player.
  for (int r = static_cast<int>(jitter.size()) - 1; r >= 0; --r)
    if (BotScore(jitter, step, r) >= rope) return r + 1;
  return 0;
}

}  // namespace lumora::RankRule
