#pragma once

#include <span>
#include <vector>

namespace lumora {

// Which reels one merge takes: the first `Count` reels of `Level` in ring order. Empty when nothing merges.
struct MergeChoice {
  int Level = -1;
  int Count = 0;

  bool Empty() const { return Count == 0; }
  int NewLevel() const { return Level + 1; }
};

// The merge choice over the ring's levels in ring order, shared by the rotor and the balance simulator.
// Levels 0 .. ordinaryLevels - 2 merge; the top ordinary level has no next level, and the special rope
// and wrapped levels never merge.
namespace MergeRule {

// The lowest mergeable level with at least `count` reels, taking `count` of them.
MergeChoice Group(std::span<const int> levels, int count, int ordinaryLevels);

// What a press of merge takes. A ring that fills its slots merges the largest group it has, down to a
// single reel that just moves up a level; otherwise a whole group of `countToMerge` is needed. Fewer
// reels than `countToMerge` never merge.
MergeChoice Choose(std::span<const int> levels, int countToMerge, int ordinaryLevels, bool ringFull);

// The ring after the merge: the reels not taken, in ring order, then the new reel.
std::vector<int> After(std::span<const int> levels, MergeChoice choice);

}  // namespace MergeRule
}  // namespace lumora
