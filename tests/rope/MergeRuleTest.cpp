// Which reels a press of merge takes, and the ring it leaves, over rings in ring order.
#include <gtest/gtest.h>

#include <vector>

#include "rope/MergeRule.h"

namespace lumora {
namespace {

constexpr int kLevels = 8;   // ordinary levels 0 .. 7
constexpr int kSpecial = 9;  // one above the ordinary levels and the wrap

TEST(MergeRule, ChoosesTheLowestGroupOrOnAFullRingTheLargestItHas) {
  const struct {
    std::vector<int> ring;
    int countToMerge;
    bool full;
    std::vector<int> after;  // empty: nothing merges
  } cases[] = {
      {{0, 1, 0}, 2, false, {1, 1}},         // the two level-0 reels, the new one placed last
      {{1, 0, 1, 0}, 2, false, {1, 1, 1}},   // the lowest level goes first
      {{0, 1, 2}, 2, true, {1, 2, 1}},       // a full ring without a pair lifts its lowest reel
      {{0, 1, 2}, 2, false, {}},             // with free slots a pair is needed
      {{7}, 2, false, {}},                   // the top level has nowhere to go
      {{7, 7}, 2, true, {}},                 // not even on a full ring
      {{kSpecial, kSpecial}, 2, false, {}},  // the special rope never merges
      {{kSpecial, 0, kSpecial, 0}, 2, false, {kSpecial, kSpecial, 1}},
      {{0, 0, 0}, 3, false, {1}},  // a larger merge count takes the whole group
      {{0, 0, 1}, 3, false, {}},
      {{0, 0, 1}, 3, true, {1, 1}},  // a full ring settles for the largest group it has
      {{0}, 2, true, {}},            // fewer reels than a merge takes never merge
      {{0, 0}, 0, false, {}},        // a merge of nothing is no merge
      {{}, 2, true, {}},
  };
  for (const auto& c : cases) {
    const MergeChoice choice = MergeRule::Choose(c.ring, c.countToMerge, kLevels, c.full);
    const std::vector<int> after = choice.Empty() ? std::vector<int>{} : MergeRule::After(c.ring, choice);
    EXPECT_EQ(after, c.after) << ::testing::PrintToString(c.ring) << " count " << c.countToMerge
                              << (c.full ? " full" : " free");
  }
}

TEST(MergeRule, AGroupIsTheFirstReelsOfTheLowestLevelThatHasEnough) {
  const std::vector<int> ring = {2, 1, 2, 1, 2};
  EXPECT_EQ(MergeRule::Group(ring, 2, kLevels).Level, 1);
  EXPECT_EQ(MergeRule::Group(ring, 3, kLevels).Level, 2);
  EXPECT_TRUE(MergeRule::Group(ring, 4, kLevels).Empty());
  EXPECT_EQ(MergeRule::After(ring, MergeRule::Group(ring, 3, kLevels)), (std::vector<int>{1, 1, 3}));
}

}  // namespace
}  // namespace lumora
