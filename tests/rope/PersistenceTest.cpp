// The map's save file through restarts and map changes, and what a damaged file can and cannot do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RopeFixture.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

using testing::RopeFixture;

class RopePersistenceTest : public RopeFixture {};

TEST_F(RopePersistenceTest, TheSpecialRopeIsNeverSaved) {
  Start();
  AddReels({0, Special(), 1});
  EXPECT_EQ(ReadDataFile("InputReelSave0.json"),
            R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,)"
            R"("InputReels":[{"ReelLevel":0},{"ReelLevel":1}]}]})");
  Restart();
  EXPECT_EQ(Reels(), (std::vector<int>{0, 1}));
}

TEST_F(RopePersistenceTest, ARestartKeepsReelsSlotsAndSkinButNotTheRolls) {
  Start(R"({"IsSlotAddEnabled": true, "MinSlotCount": 6})");
  AddReels({0, 1, 1});
  Map().AddReelSlot(2);
  Map().SetReelMeshIndex(2);
  for (int i = 0; i < 12; ++i) {
    Map().OnTouchDown({0, 0});
    game().Advance(0.25);
  }
  ASSERT_GT(State()["rolls"].get<int>(), 0);
  Restart();
  auto s = State();
  EXPECT_EQ(s["reels"], (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(s["slots"], 8);
  EXPECT_EQ(s["reelSkin"], 2);
  EXPECT_EQ(s["rolls"], 0);
  EXPECT_EQ(s["labels"]["OutputReelController.TxtCurrentMoney"], "$0");
}

TEST_F(RopePersistenceTest, EachMapKeepsItsOwnFile) {
  Start();
  SwitchToMap(3);
  AddReels({1, 1});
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
    const uint64_t mark = Log::NextNumber();
    Restart();
    EXPECT_EQ(Reels(), c.reels) << c.file;
    EXPECT_EQ(State()["slots"], c.slots) << c.file;
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged, mark)) << c.logged;
    }
  }
}

TEST_F(RopePersistenceTest, AnUnreadableFileStartsTheMapEmptyAndIsKeptAside) {
  Start();
  WriteDataFile("InputReelSave0.json", "{\"InputReelGroups\": 5}");
  Restart();
  EXPECT_EQ(Reels(), (std::vector<int>{}));
  EXPECT_EQ(ReadDataFile("InputReelSave0.json.damaged-1"), "{\"InputReelGroups\": 5}");
}

}  // namespace
}  // namespace lumora
