// The map's save file through restarts and map changes, and what a damaged file can and cannot do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RopeFixture.h"
#include "frame/CoinManager.h"
#include "persistence/PrefUtility.h"
#include "rope/CustomRoll.h"

namespace lumora {
namespace {

using test::RopeFixture;

// Writes the map's save file by playing or by hand, brings the game up again and compares what was
// loaded with what was there before. Restart leaves and loads the game in the ordinary way, while
// Run("kill") ends it without a chance to save, so what survives a kill must have been stored
// earlier. Tests that compare rolls to the last value first stop the rotor through IsEnabled,
// since winding would change them between two looks.
class RopePersistenceTest : public RopeFixture {};

TEST_F(RopePersistenceTest, TheSpecialRopeIsNeverSaved) {
  Start();
  AddReels({0, Special(), 1});
  // Compared as exact text, so the order of the keys counts. The special reel leaves no gap
  // between its neighbours, and without rolls the file has no OutputRolls key.
  EXPECT_EQ(ReadDataFile("InputReelSave0.json"),
            R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,)"
            R"("InputReels":[{"ReelLevel":0},{"ReelLevel":1}]}]})");
  Restart();
  EXPECT_EQ(Reels(), (std::vector<int>{0, 1}));
}

TEST_F(RopePersistenceTest, ARestartKeepsReelsSlotsSkinAndTheUnsoldRolls) {
  Start(R"({"IsSlotAddEnabled": true, "MinSlotCount": 6})");
  AddReels({0, 1, 1});
  Map().AddReelSlot(2);
  Map().SetReelMeshIndex(2);
  for (int i = 0; i < 12; ++i) {
    Map().OnTouchDown({0, 0});
    game().Advance(0.25);
  }
  // The rotor stands still, so the rolls cannot change between the looks.
  Map().IsEnabled = false;
  const auto before = State();
  // Without a roll the comparisons after the restart would hold even if rolls were not saved at
  // all.
  ASSERT_GT(before["rolls"].get<int>(), 0);
  const std::vector<DataRoll> rolls = Output().ToSaveRecord();
  Restart();
  auto s = State();
  EXPECT_EQ(s["reels"], (std::vector<int>{0, 1, 1}));
  // Six slots at the start and two added make 8.
  EXPECT_EQ(s["slots"], 8);
  EXPECT_EQ(s["reelSkin"], 2);
  EXPECT_EQ(s["rolls"], before["rolls"]);
  EXPECT_EQ(s["rollsValue"], before["rollsValue"]);
  EXPECT_EQ(s["labels"]["OutputReelController.TxtCurrentMoney"],
            before["labels"]["OutputReelController.TxtCurrentMoney"]);
  EXPECT_EQ(Output().ToSaveRecord(), rolls);
  // Sold, they stay sold, even when the game is killed right after the sale.
  const float money = CoinManager::Instance->Money;
  // The sale itself has to store the empty reel: the restart before it loaded a file with rolls,
  // and those would come back after the kill.
  Map().SellRolls(1);
  EXPECT_GT(CoinManager::Instance->Money, money);
  Run("kill");
  game().Advance(0.1);
  EXPECT_EQ(State()["rolls"], 0);
  EXPECT_EQ(State()["labels"]["OutputReelController.TxtCurrentMoney"], "$0");
}

// Rolls are written when the map stops, not at every winding step: leaving for knitting stores them, so
// a game killed there keeps them.
TEST_F(RopePersistenceTest, RollsAreStoredWhenTheMapStopsForKnitting) {
  Start();
  AddReels({0, 2});
  for (int i = 0; i < 12; ++i) {
    Map().OnTouchDown({0, 0});
    game().Advance(0.25);
  }
  const auto rolls = State()["rolls"];
  ASSERT_GT(rolls.get<int>(), 0);
  MainLevelManager::Instance->ToKnittingSystem();
  // Read once the map has stopped, so this is the worth that was stored.
  const auto value = State()["rollsValue"];
  Run("kill");
  game().Advance(0.1);
  EXPECT_EQ(State()["rolls"], rolls);
  EXPECT_EQ(State()["rollsValue"], value);
}

TEST_F(RopePersistenceTest, AFileFromBeforeRollsWereKeptLoadsWithAnEmptyReel) {
  Start();
  // The file is replaced under a running game whose ring is empty, so Restart must load it and not
  // write the running map over it. It has no OutputRolls key, which reads as no rolls.
  WriteDataFile("InputReelSave0.json", R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":1,"SlotCount":12,)"
                                       R"("InputReels":[{"ReelLevel":2},{"ReelLevel":0}]}]})");
  Restart();
  EXPECT_EQ(Reels(), (std::vector<int>{2, 0}));
  EXPECT_EQ(State()["reelSkin"], 1);
  EXPECT_EQ(State()["rolls"], 0);
}

TEST_F(RopePersistenceTest, SavedRollsComeBackWithTheirStrandsAndWorth) {
  Start();
  AddReels({0, 0});
  // Two rolls: one full of a two-strand rope, one started with a level-3 strand.
  WriteDataFile(
      "InputReelSave0.json",
      R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,)"
      R"("InputReels":[{"ReelLevel":0},{"ReelLevel":0}]}],"OutputRolls":[)"
      R"({"ActiveIndex":8,"Parts":[{"RopeType":1,"RopeLevels":[0,1]},{"RopeType":1,"RopeLevels":[0,1]},)"
      R"({"RopeType":1,"RopeLevels":[0,1]},{"RopeType":1,"RopeLevels":[0,1]},)"
      R"({"RopeType":1,"RopeLevels":[0,1]},{"RopeType":1,"RopeLevels":[0,1]}]},)"
      R"({"ActiveIndex":1,"Parts":[{"RopeType":0,"RopeLevels":[3]}]}]})");
  Restart();
  Map().IsEnabled = false;
  ASSERT_EQ(Output().RollCount(), 2);
  const float gain0 = Config().GetRollSingleRopeGain(0, 0);
  const float gain1 = Config().GetRollSingleRopeGain(1, 0);
  const float gain3 = Config().GetRollSingleRopeGain(3, 0);
  // The full roll has six parts, each with a level-0 and a level-1 strand; the second roll adds
  // its one level-3 strand.
  EXPECT_FLOAT_EQ(Output().CalculateMoney(), 6 * (gain0 + gain1) + gain3);
  EXPECT_TRUE(Output().Rolls[0]->IsFilled());
  // ActiveIndex is no index into the six parts: a full roll may carry 8, and it must come back as
  // saved, not clamped.
  EXPECT_EQ(Output().Rolls[0]->ActiveIndex, 8);
  EXPECT_EQ(Output().Rolls[1]->ActiveIndex, 1);
  EXPECT_FLOAT_EQ(Output().CalculateLength(), 1.0f + 1.0f / 6.0f);
}

TEST_F(RopePersistenceTest, EachMapKeepsItsOwnFile) {
  Start();
  SwitchToMap(3);
  AddReels({1, 1});
  // No reel was ever added on map 0, so leaving it and saving on map 3 must put nothing in its
  // file.
  EXPECT_EQ(ReadDataFile("InputReelSave0.json"), "");
  SwitchToMap(0);
  EXPECT_EQ(Reels(), (std::vector<int>{}));
  AddReels({0});
  SwitchToMap(3);
  EXPECT_EQ(Reels(), (std::vector<int>{1, 1}));
  EXPECT_NE(ReadDataFile("InputReelSave3.json").find(R"("InputReels":[{"ReelLevel":1},{"ReelLevel":1}])"),
            std::string::npos);
  EXPECT_NE(ReadDataFile("InputReelSave0.json").find(R"("InputReels":[{"ReelLevel":0}])"), std::string::npos);
}

TEST_F(RopePersistenceTest, ADamagedRecordKeepsEveryReelItCanSeat) {
  struct Case {
    const char* config;
    const char* file;
    std::vector<int> reels;
    int slots;
    const char* logged;
  };
  // Three reels in two slots open a third, not the usual six. A level of -4 is dropped and its
  // neighbour stays. Of two groups with the same index the first wins, and its absent SlotCount
  // gives the 12 slots of a fixed ring. A SlotCount of 0 on a variable ring gives 6.
  const Case cases[] = {
      {R"({"IsSlotAddEnabled": true})",
       R"({"InputReelGroups":[{"Index":0,"SlotCount":2,"InputReels":[{"ReelLevel":0},{"ReelLevel":1},{"ReelLevel":2}]}]})",
       {0, 1, 2},
       3,
       "opening more slots"},
      {"",
       R"({"InputReelGroups":[{"Index":0,"SlotCount":12,"InputReels":[{"ReelLevel":0},{"ReelLevel":-4}]}]})",
       {0},
       12,
       "is not a level"},
      {"",
       R"({"InputReelGroups":[{"Index":0,"InputReels":[{"ReelLevel":3}]},{"Index":0,"InputReels":[{"ReelLevel":4}]}]})",
       {3},
       12,
       "only the first is read"},
      {R"({"IsSlotAddEnabled": true})",
       R"({"InputReelGroups":[{"Index":0,"SlotCount":0,"InputReels":[]}]})",
       {},
       6,
       nullptr},
  };
  for (const Case& c : cases) {
    Start(c.config);
    WriteDataFile("InputReelSave0.json", c.file);
    // Taken after Start, so that only messages logged while the damaged file loads are matched.
    const uint64_t mark = Log::NextNumber();
    Restart();
    EXPECT_EQ(Reels(), c.reels) << c.file;
    EXPECT_EQ(State()["slots"], c.slots) << c.file;
    // A null entry means that no message is looked for, not that none may be logged.
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged, mark)) << c.logged;
    }
  }
}

TEST_F(RopePersistenceTest, AnUnreadableFileStartsTheMapEmptyAndIsKeptAside) {
  Start();
  // This is valid JSON of the wrong shape, a number where the list of groups belongs; it counts as
  // unreadable, and the copy set aside must hold the same text.
  WriteDataFile("InputReelSave0.json", "{\"InputReelGroups\": 5}");
  Restart();
  EXPECT_EQ(Reels(), (std::vector<int>{}));
  EXPECT_EQ(ReadDataFile("InputReelSave0.json.damaged-1"), "{\"InputReelGroups\": 5}");
}

}  // namespace
}  // namespace lumora
