/*
 * Picks which reels a merge takes and builds the ring that follows, working only on the list of
 * levels it is given. Choose settles the group size and asks Group for the lowest level that can
 * fill it; After applies the choice.
 */
#include "rope/MergeRule.h"

#include <algorithm>

namespace lumora::MergeRule {

MergeChoice Group(std::span<const int> levels, int count, int ordinaryLevels) {
  if (count <= 0) return {};
  for (int level = 0; level < ordinaryLevels - 1; ++level) {
    const auto held = std::count(levels.begin(), levels.end(), level);
    if (held >= count) return {level, count};
  }
  return {};
}

MergeChoice Choose(std::span<const int> levels, int countToMerge, int ordinaryLevels, bool ringFull) {
  if (countToMerge <= 0 || static_cast<int>(levels.size()) < countToMerge) return {};
  if (!ringFull) return Group(levels, countToMerge, ordinaryLevels);
  // Size wins over level: with 3 to merge and levels 0, 1, 1, all mergeable, size 3 finds nothing
  // and size 2 takes both 1s.
  for (int count = countToMerge; count >= 1; --count) {
    const MergeChoice choice = Group(levels, count, ordinaryLevels);
    if (!choice.Empty()) return choice;
  }
  return {};
}

std::vector<int> After(std::span<const int> levels, MergeChoice choice) {
  std::vector<int> after;
  after.reserve(levels.size() + 1);
  int taken = 0;
  for (int level : levels) {
    if (level == choice.Level && taken < choice.Count) {
      ++taken;
      continue;
    }
    after.push_back(level);
  }
  if (!choice.Empty()) after.push_back(choice.NewLevel());
  return after;
}

}  // namespace lumora::MergeRule
