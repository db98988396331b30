// The player's place on the ladder of bots.
#include <gtest/gtest.h>

#include <array>

#include "meta/RankRule.h"

namespace lumora {
namespace {

TEST(RankRule, TheRankCountsTheBotsWithAtLeastThePlayersRope) {
  std::array<int, 1000> jitter{};  // no jitter: bot r scores 100 * (999 - r)
  jitter[999] = 50;                // the last bot scores 50
  const struct {
    int rope, rank;
  } cases[] = {
      {0, 1000},   // a new player ranks last
      {50, 1000},  // a tie places the player below the bot
      {51, 999},   // one more rope passes it
      {99900, 1},  // level with the best bot
      {99901, 0},  // above every bot
      {500000, 0}, {-5, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(RankRule::PlayerRank(c.rope, jitter, 100), c.rank) << c.rope;
}

TEST(RankRule, BotScoresFallDownTheLadderAndStayOnIt) {
  std::array<int, 1000> jitter{};
  jitter[0] = 99;
  EXPECT_EQ(RankRule::BotScore(jitter, 100, 0), 99999);
  EXPECT_EQ(RankRule::BotScore(jitter, 100, 998), 100);
  EXPECT_EQ(RankRule::BotScore(jitter, 100, -7), 99999);  // clamped to the best bot
  EXPECT_EQ(RankRule::BotScore(jitter, 100, 5000), 0);    // and to the last
}

}  // namespace
}  // namespace lumora
