// The simulated leaderboard: the rank rule, the eight rows of the panel (also near the top of the board),
// the HUD's rank label and the seeded jitter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Graphics.h"
#include "frame/CoinManager.h"
#include "meta/RankingManager.h"
#include "meta/UIRankings.h"
#include "persistence/PrefUtility.h"
#include "ui/HudTestKit.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Fixture for tests that run the leaderboard inside the booted game. A test boots, usually
// flattens the bots' jitter so that ranks can be worked out by hand, sets the rope total, then
// reads the result from RankingManager, the HUD or the driver's labels. Flattening has to follow
// the boot, and a restart undoes it by drawing the jitter again.
class RankingTest : public test::HudFixture {
 protected:
  // The config file is written before the boot, with popup times far beyond the length of these
  // tests, so that no timed popup covers the panel or takes a press.
  void BootQuiet(uint64_t seed = 1) {
    WriteDataFile("remote_config.json", R"({"PopUpTimeFirst": 9999, "RateUsPopupAsTime": 9999})");
    BootAndStart(seed);
  }
  RankingManager& Ranking() { return *RankingManager::Instance; }
  // Bots without jitter: bot r has exactly 100 x (999 - r).
  void FlattenLadder() { Ranking().Rands.fill(0); }
  void SetTotalRope(float rope) { CoinManager::Instance->TotalRope = rope; }
  // Text of one label field in each panel row, top to bottom. A label absent from the state
  // becomes "<hidden>", so the result keeps kRows entries and index i still means row i.
  std::vector<std::string> Rows(const char* field) {
    const Json labels = State()["labels"];
    std::vector<std::string> rows;
    for (int i = 0; i < RankingManager::kRows; ++i) {
      const std::string key = "UIRankings.UIMyRankElements[" + std::to_string(i) + "]." + field;
      rows.push_back(labels.contains(key) ? labels[key].get<std::string>() : "<hidden>");
    }
    return rows;
  }
  // The level is raised and the HUD refreshed before the press. A failed ASSERT here ends only
  // this helper, and the calling test runs on.
  void OpenPanel() {
    PrefUtility::SetAddLevel(6);
    Menu().RefreshUpgrades();
    ASSERT_EQ(Run("press MenuGame.OnClick_Ranking")["ok"], true);
  }
};

TEST_F(RankingTest, TheRankRule) {
  BootQuiet();
  FlattenLadder();
  struct Case {
    int rope;
    int rank;
  };
  // The rank is the number of bots with at least the player's rope. Rope 100 ties with bot 998, so
  // bots 0 to 998 count and the rank is 999; at 101 only bots 0 to 997 remain, giving 998.
  const Case cases[] = {{0, 1000},  {1, 999},    {100, 999}, {101, 998},  {99900, 1},
                        {99901, 0}, {500000, 0}, {-5, 1000}, {49900, 501}};  // bot 500's score: a tie places
                                                                             // the player below the bot
  for (const Case& c : cases) EXPECT_EQ(Ranking().GetPlayerRank(c.rope), c.rank) << c.rope;
}

TEST_F(RankingTest, AtRopeZeroThePanelShowsBots993To999AndThenYouAt1000) {
  BootQuiet();
  FlattenLadder();
  OpenPanel();
  // All 1000 bots have at least zero rope, so the player ranks 1000 and the seven rows above are
  // bots 993 to 999.
  EXPECT_EQ(Rows("TxtRank"),
            (std::vector<std::string>{"#993", "#994", "#995", "#996", "#997", "#998", "#999", "#1000"}));
  const std::vector<std::string> names = Rows("TxtName");
  EXPECT_EQ(names[7], "YOU");
  // Names repeat every 40 bots: 993 % 40 is 33.
  EXPECT_EQ(names[0], std::string(RankingManager::Names[993 % 40]));
  // Bot 993 has 100 x 6 = 600. The last bot and the player both have 0, and the bot comes first.
  EXPECT_EQ(Rows("TxtRope"),
            (std::vector<std::string>{"600m", "500m", "400m", "300m", "200m", "100m", "0m", "0m"}));
  const auto ranks = Ranking().GetRanks();
  ASSERT_EQ(ranks.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_FALSE(ranks[i].IsPlayer) << i;
  EXPECT_TRUE(ranks[7].IsPlayer);
  ASSERT_EQ(Run("press UIRankings.OnClick_Exit")["ok"], true);
  EXPECT_FALSE(Menu().ObjRanking->IsShown());
}

TEST_F(RankingTest, NearTheTopThePanelShowsTheBestRowsThatExist) {
  BootQuiet();
  FlattenLadder();
  struct Case {
    float rope;
    std::vector<int> ranks;
    size_t you;
  };
  // At 99650, bots 0 to 2 (99900, 99800, 99700) are ahead, so the player is in row 3 and bots
  // below fill the panel. At 50000, bot 499 ties and counts, which gives rank 500 in the last row.
  const Case cases[] = {
      {99950.0f, {0, 1, 2, 3, 4, 5, 6, 7}, 0},  // above every bot
      {99650.0f, {0, 1, 2, 3, 4, 5, 6, 7}, 3},  // three bots above
      {99300.0f, {0, 1, 2, 3, 4, 5, 6, 7}, 7},  // exactly seven above: the usual rows
      {50000.0f, {493, 494, 495, 496, 497, 498, 499, 500}, 7},
  };
  for (const Case& c : cases) {
    SetTotalRope(c.rope);
    const auto rows = Ranking().GetRanks();
    ASSERT_EQ(rows.size(), 8u) << c.rope;
    std::vector<int> ranks;
    std::set<int> bots;
    for (size_t i = 0; i < rows.size(); ++i) {
      ranks.push_back(rows[i].Rank);
      EXPECT_EQ(rows[i].IsPlayer, i == c.you) << c.rope << " row " << i;
      // Equal neighbours are allowed, because at 99300 bot 6 has exactly the player's rope.
      if (i > 0) {
        EXPECT_GE(rows[i - 1].Rope, rows[i].Rope) << c.rope << " row " << i;
      }
      if (!rows[i].IsPlayer) bots.insert(rows[i].Rank);
    }
    EXPECT_EQ(ranks, c.ranks) << c.rope;
    // The set drops repeats, so seven entries mean that no bot rank is shown twice.
    EXPECT_EQ(bots.size(), 7u) << c.rope;
  }
  // Past the int range the score is the largest whole number, and the rank still 0.
  SetTotalRope(1e12f);
  EXPECT_EQ(RankingManager::PlayerRope(), INT32_MAX);
  EXPECT_EQ(Ranking().GetRanks().front().Name, "YOU");
}

// The advances add up to 0.2, 0.35, 2.15 and 2.45 seconds, on either side of the refreshes due at
// 0.25 and 2.25. The new rope total therefore stays unseen until the second refresh.
TEST_F(RankingTest, TheHudRankIsFirstShownAQuarterSecondAfterStartUpThenEveryTwoSeconds) {
  WriteDataFile("remote_config.json", R"({"PopUpTimeFirst": 9999, "RateUsPopupAsTime": 9999})");
  Boot();
  game().Advance(0.2);
  EXPECT_EQ(Menu().TxtRank->text, "");
  game().Advance(0.15);
  EXPECT_EQ(Menu().TxtRank->text, "#1000");
  FlattenLadder();
  SetTotalRope(50000.0f);
  game().Advance(1.8);
  EXPECT_EQ(Menu().TxtRank->text, "#1000");
  game().Advance(0.3);
  EXPECT_EQ(Menu().TxtRank->text, "#500");
}

TEST_F(RankingTest, TheJitterFollowsTheSeedAndIsDrawnAgainAtEachStart) {
  BootQuiet(7);
  // A copy, since the restart below fills Rands anew.
  const auto first = Ranking().Rands;
  // Jitter under 100 keeps the ladder in order: the base scores are 100 apart, so even 0 on one
  // bot and 99 on the next leaves a gap of 1.
  for (int r = 0; r < RankingManager::kBots; ++r) {
    EXPECT_GE(first[static_cast<size_t>(r)], 0) << r;
    EXPECT_LT(first[static_cast<size_t>(r)], 100) << r;
  }
  // Scores fall strictly with the bot number.
  for (int r = 1; r < RankingManager::kBots; ++r)
    EXPECT_GT(Ranking().GetAiRope(r - 1), Ranking().GetAiRope(r));
  Run("restart");
  game().Advance(0.1);
  const auto second = Ranking().Rands;
  EXPECT_NE(first, second);

  // Dropping the driver ends this game, so the next boot starts again from its seed. Seed 7 must
  // then repeat both the first draw and the one after the restart.
  driver_.reset();
  BootQuiet(7);
  EXPECT_EQ(Ranking().Rands, first);
  Run("restart");
  game().Advance(0.1);
  EXPECT_EQ(Ranking().Rands, second);
  driver_.reset();
  BootQuiet(8);
  EXPECT_NE(Ranking().Rands, first);
}

TEST_F(RankingTest, FortyShortDistinctHandles) {
  std::set<std::string> seen;
  for (std::string_view name : RankingManager::Names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 14u) << name;
    EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
    seen.insert(std::string(name));
  }
  // A duplicate name would collapse in the set and leave fewer than 40.
  EXPECT_EQ(seen.size(), 40u);
}

}  // namespace
}  // namespace lumora
