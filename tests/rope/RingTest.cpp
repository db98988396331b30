// The ring of slots and reels: layout, adding, removing, slots and merging, on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RopeFixture.h"
#include "engine/GameObject.h"
#include "rope/ReelSlot.h"

namespace lumora {
namespace {

using test::RopeFixture;

// Builds rings of a chosen size and filling on the real scene, then adds, removes and merges reels
// and reads back their levels, angles, slots and the save file. SetSlotCount comes before AddReels
// where a test needs a full ring, because fullness decides what may merge. A merge runs over
// several frames: IsMerging is true from the call until the ring has changed, and tests play
// frames until it clears. Refused changes are checked by their lack of effect on the ring or on
// the file.
class RingTest : public RopeFixture {
 protected:
  static constexpr const char* kVariableSlots = R"({"IsSlotAddEnabled": true, "MinSlotCount": 6})";

  struct MergeResult {
    int calls = 0;
    int newLevel = -1;
    int highestBefore = -1;
  };
  // Starts a merge and plays until it has finished (or two seconds have passed).
  MergeResult Merge() {
    MergeResult result;
    Map().MergeInputReel([&result](int newLevel, int highestBefore) {
      ++result.calls;
      result.newLevel = newLevel;
      result.highestBefore = highestBefore;
    });
    FramesUntil([&] { return !Map().IsMerging(); }, 2.0);
    return result;
  }
};

TEST_F(RingTest, ReelsSpreadEvenlyAndANewReelGoesLast) {
  struct Case {
    const char* config;
    std::vector<int> levels;
    std::vector<float> angles;
  };
  // The angles are 360 divided by the number of reels: three stand 120 degrees apart whether the
  // ring has twelve slots or six.
  const Case cases[] = {
      {"", {2}, {0}},
      {"", {2, 0, 1}, {0, 120, 240}},
      {"", {2, 0, 1, 3}, {0, 90, 180, 270}},
      {kVariableSlots, {2, 0, 1}, {0, 120, 240}},
  };
  for (const Case& c : cases) {
    Start(c.config);
    AddReels(c.levels);
    EXPECT_EQ(Reels(), c.levels);
    EXPECT_EQ(ReelAngles(), c.angles) << c.levels.size() << " reels";
    // Each spool's template is turned to its slot's own yaw on the ring.
    for (size_t i = 0; i < Group().Ropes.size(); ++i)
      EXPECT_NEAR(std::remainder(Yaw(Group().Ropes[i]->transform()) - c.angles[i], 360.0f), 0.0f, 0.1f);
  }
}

TEST_F(RingTest, SixVariableSlotsSitAroundTheRing) {
  Start(kVariableSlots);
  EXPECT_EQ(State()["slots"], 6);
  EXPECT_EQ(State()["slotsTotal"], 12);
  // Collected in slot order, so this also checks that the open slots follow one another round the
  // ring, 360 / 6 = 60 degrees apart.
  std::vector<float> active;
  for (const ReelSlot* slot : Group().ReelSlots)
    if (slot->gameObject().activeSelf()) active.push_back(std::round(slot->transform().localEulerAngles().y));
  EXPECT_EQ(active, (std::vector<float>{0, 60, 120, 180, 240, 300}));
}

TEST_F(RingTest, AddingStopsAtAFullRing) {
  Start(kVariableSlots);
  AddReels({0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Map().IsReelAddable());
  const std::string saved = ReadDataFile("InputReelSave0.json");
  Map().AddNewInputReel(0);
  EXPECT_EQ(Reels().size(), 6u);
  // The unchanged text shows that a refused reel leaves the saved ring as it was.
  EXPECT_EQ(ReadDataFile("InputReelSave0.json"), saved);
}

TEST_F(RingTest, SeveralReelsAtOnceNeedRoomToSpare) {
  Start(kVariableSlots);
  for (int present = 0; present <= 4; ++present) {
    // Asked before the loop adds a reel, so present is the number on the ring. With three reels on
    // six slots two more would fit, yet the answer is already no; with two reels it is still yes.
    EXPECT_EQ(Map().IsReelXAddable(2), present <= 2) << present << " reels";
    Map().AddNewInputReel(0);
  }
}

TEST_F(RingTest, RemovingALevelRemovesEveryReelOfIt) {
  Start();
  AddReels({0, Special(), 1, Special()});
  // The special rope is left out of the levels, though it stands on the ring.
  EXPECT_EQ(Map().GetCurrentRopeLevels(), (std::vector<int>{0, 1}));
  Map().RemoveInputReel(Special());
  EXPECT_EQ(Reels(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ReelAngles(), (std::vector<float>{0, 180}));
  // The rope type is one less than the number of strands, so two reels give 1.
  EXPECT_EQ(Map().CurrentRopeType(), 1);
}

TEST_F(RingTest, OnlySpecialReelsHaveNoOrdinaryMaximum) {
  Start();
  AddReels({Special()});
  EXPECT_EQ(Map().GetCurrentMaxRopeLevel(), -1);
  AddReels({3, 1});
  EXPECT_EQ(Map().GetCurrentMaxRopeLevel(), 3);
}

TEST_F(RingTest, SlotsAreAddedUpToTwelveAndNeverRemovedFromUnderAReel) {
  Start(kVariableSlots);
  Group().SetSlotCount(11);
  // 11 + 2 is cut to 12 and still counts as an addition; only a ring already at 12 refuses.
  Map().AddReelSlot(2);
  EXPECT_EQ(State()["slots"], 12);
  EXPECT_FALSE(Group().AddReelSlot(2));
  EXPECT_EQ(State()["slots"], 12);

  // Set directly, the count may go below the MinSlotCount of 6, and here it leaves no slot free
  // once the three reels are on.
  Group().SetSlotCount(3);
  AddReels({0, 1, 2});
  const std::string saved = ReadDataFile("InputReelSave0.json");
  EXPECT_FALSE(Group().RemoveReelSlot());
  Map().RemoveReelSlot();
  EXPECT_EQ(State()["slots"], 3);
  EXPECT_EQ(ReadDataFile("InputReelSave0.json"), saved);
  Map().AddReelSlot(1);
  // Now the fourth slot is empty, so it can go while the reels keep their places.
  Map().RemoveReelSlot();
  EXPECT_EQ(State()["slots"], 3);
  EXPECT_EQ(Reels(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RingTest, MergesTakeTheLowestGroupAndPutTheNewReelLast) {
  struct Case {
    int slots;
    std::vector<int> before;
    std::vector<int> after;
    int newLevel;
    int highestBefore;
  };
  // A merge takes two reels here, so of {0, 0, 0} one stays. The new level is one above the merged
  // one, and the highest level before leaves out the special rope: {Special(), 4} reports 4.
  const Case cases[] = {
      {6, {0, 1, 0}, {1, 1}, 1, 1},
      {6, {2, 2, 1, 1}, {2, 2, 2}, 2, 2},
      {6, {0, 0, 0}, {0, 1}, 1, 0},
      // A full ring with no pair merges its lowest single reel up.
      {3, {0, 1, 2}, {1, 2, 1}, 1, 2},
      {2, {Special(), 4}, {Special(), 5}, 5, 4},
  };
  for (const Case& c : cases) {
    Start(kVariableSlots);
    Group().SetSlotCount(c.slots);
    AddReels(c.before);
    ASSERT_TRUE(Map().IsMergable());
    // Each case is played twice: here to look at the state while the merge runs, and below through
    // Merge to check what the callback is told.
    Map().MergeInputReel([](int, int) {});
    EXPECT_TRUE(State()["isMerging"]);
    FramesUntil([&] { return !Map().IsMerging(); }, 2.0);
    EXPECT_FALSE(Map().IsMerging());
    EXPECT_EQ(Reels(), c.after);
    EXPECT_TRUE(Map().IsMergedTutorial);

    Start(kVariableSlots);
    Group().SetSlotCount(c.slots);
    AddReels(c.before);
    const MergeResult r = Merge();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.newLevel, c.newLevel);
    EXPECT_EQ(r.highestBefore, c.highestBefore);
  }
}

TEST_F(RingTest, TheMergedReelGrowsInWithItsEffect) {
  Start();
  AddReels({0, 0});
  Map().MergeInputReel(nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !Map().IsMerging(); }, 2.0));
  const Transform& mesh = *Group().Ropes.back()->ReelMesh;
  // The merge counts as finished before the new reel has grown to full size, so its scale is still
  // below 1 on this frame.
  EXPECT_LT(mesh.localScale().x, 1.0f);
  game().Advance(0.3);
  EXPECT_EQ(mesh.localScale(), Vec3(1.0f));
  // The two merge effects: where the reels met and on the new reel.
  int pops = 0;
  for (const auto& root : game().scene().roots()) pops += root->name() == "FX_RopeFinishPop";
  EXPECT_EQ(pops, 2);
}

TEST_F(RingTest, NothingToMergeIsRefusedAndChangesNothing) {
  struct Case {
    int slots;
    std::vector<int> reels;
  };
  // Level 11 is the top. The two-slot and one-slot rings are full, so they show that fullness does
  // not lift a top-level or a special reel.
  const Case cases[] = {
      {6, {11}},         // a lone reel of the top level
      {6, {0, 1, 2}},    // no pair and room to spare
      {6, {11, 11}},     // the top level has no next level
      {2, {11, 11}},     // not even on a full ring
      {6, {}},           // nothing at all
      {1, {Special()}},  // the special rope never merges
  };
  for (const Case& c : cases) {
    Start(kVariableSlots);
    Group().SetSlotCount(c.slots);
    AddReels(c.reels);
    EXPECT_FALSE(Map().IsMergable());
    const MergeResult r = Merge();
    EXPECT_EQ(r.calls, 0);
    EXPECT_EQ(Reels(), c.reels);
  }
}

TEST_F(RingTest, ASecondMergeWaitsForTheFirst) {
  Start();
  AddReels({0, 0, 0, 0});
  int calls = 0;
  Map().MergeInputReel([&calls](int, int) { ++calls; });
  // This second request is dropped, not queued: its callback does not run, and the other pair of
  // level 0 is still there at the end.
  Map().MergeInputReel([&calls](int, int) { ++calls; });
  FramesUntil([&] { return !Map().IsMerging(); }, 2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Reels(), (std::vector<int>{0, 0, 1}));
}

TEST_F(RingTest, AChangeOfTheRingDuringAMergeLetsTheMergeFinishFirst) {
  Start();
  AddReels({0, 0, 1});
  int calls = 0;
  Map().MergeInputReel([&calls](int, int) { ++calls; });
  ASSERT_TRUE(Map().IsMerging());
  // Adding a reel completes the running merge inside this call, without a frame played: {0, 0, 1}
  // becomes {1, 1}, and only then does the special reel go last.
  Map().AddNewInputReel(Special());
  EXPECT_FALSE(Map().IsMerging());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Reels(), (std::vector<int>{1, 1, Special()}));
  // Gives anything left of the cut merge time to run; the ring must not change a second time.
  game().Advance(1.0);
  EXPECT_EQ(Reels(), (std::vector<int>{1, 1, Special()}));
}

TEST_F(RingTest, AMergeCutByHidingTheMapFinishesWhenItShowsAgain) {
  Start();
  AddReels({0, 0});
  int calls = 0;
  Map().MergeInputReel([&calls](int, int) { ++calls; });
  Map().gameObject().SetActive(false);
  // While the map is hidden the merge stands still, though half a second passes; its callback must
  // be kept until the map shows again.
  game().Advance(0.5);
  EXPECT_TRUE(Group().IsMerging);
  Map().gameObject().SetActive(true);
  ASSERT_TRUE(FramesUntil([&] { return !Map().IsMerging(); }, 2.0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Reels(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace lumora
