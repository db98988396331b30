// The money point, the moving decorations, reel skins and the strands' stretching, on the real scene.
#include <gtest/gtest.h>

#include <vector>

#include "RopeFixture.h"
#include "engine/GameObject.h"
#include "engine/path/BezierPath.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/MoneyPoint.h"
#include "rope/PathMovingFollower.h"
#include "rope/PathMovingStrategy.h"
#include "rope/RotatorMovingStrategy.h"
#include "support/StandInRenderer.h"

namespace lumora {
namespace {

using test::RopeFixture;

// Plays on a running scene what a collection pays, how the markers pulse, how the map's decoration
// moves, and how reel skins and strand stretching follow the group. A test calls Start or
// StartOnMap first, because Point, Group and Map reach into the scene's current objects. Bonuses
// are switched on through Map and then read back from the money point or the reels, and pulses are
// stepped with Advance so that one can be looked at halfway.
class MoneyPointTest : public RopeFixture {
 protected:
  MoneyPoint& Point() { return *Group().MoneyPoint; }
  void StartOnMap(int index) {
    Start();
    SwitchToMap(index);
    ASSERT_EQ(Map().Index(), index);
  }
};

// Level 0 pays 1 and level 1 pays 2.1, so {0, 0, 1} pays 1 + 1 + 2.1 = 4.1, and 8.2 under a bonus
// of 2. The shown markers follow the bonus but stay between one and the number kept: a bonus of 5
// on three markers shows 3 and still pays fivefold.
TEST_F(MoneyPointTest, ACollectionPaysEachLevelTimesTheMoneyBonus) {
  Start();
  struct Case {
    std::vector<int> levels;
    float bonus;  // 0: none
    int markers;  // kept on the money point
    float paid;
    int shown;
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, 5, 4.1f, 1},
      {{0, 0, 1}, 2, 5, 8.2f, 2},
      {{}, 0, 5, 0.0f, 1},
      {{0}, 5, 3, 5.0f, 3},
  };
  for (const Case& c : cases) {
    // The three-marker case has to stay last: the vector holds pointers, so growing it again would
    // append null ones, not the markers cut off.
    Point().Scale.resize(static_cast<size_t>(c.markers));
    Point().Initialize();
    if (c.bonus > 0) Map().ActivateBonusMoney(c.bonus);
    EXPECT_NEAR(Point().Collect(c.levels), c.paid, 1e-4f);
    EXPECT_EQ(Point().ShownMarkerCount(), c.shown);
    Map().DeactivateBonusMoney();
    EXPECT_EQ(Point().ShownMarkerCount(), 1);
    EXPECT_NEAR(Point().CalculateMoney(c.levels), c.paid / (c.bonus > 0 ? c.bonus : 1.0f), 1e-4f);
  }
}

TEST_F(MoneyPointTest, EveryMarkerPulsesAndACutPulseGoesOnFromWhereItWas) {
  Start();
  Map().ActivateBonusMoney(2);
  Point().Collect({0});
  game().Advance(0.05);
  const float mid = Point().Scale[1]->localScale().x;
  EXPECT_GT(mid, 1.1f);
  EXPECT_GT(Point().Scale[4]->localScale().x, 1.1f);  // hidden markers pulse too
  Point().Collect({0});
  // The new pulse made its first move at once, from where the old one stopped rather than from 1.
  EXPECT_GE(Point().Scale[1]->localScale().x, mid);
  // The upper bound is one frame of growth at 60 frames a second, so a jump towards the peak fails
  // just as a restart from 1 does.
  EXPECT_LE(Point().Scale[1]->localScale().x, mid + MoneyPoint::kPulseSpeed / 60.0f + 1e-4f);
  game().Advance(0.4);
  for (const Transform* marker : Point().Scale) EXPECT_EQ(marker->localScale(), Vec3(1.0f));
}

TEST_F(MoneyPointTest, SpinnerMapsTurnTheirDecorationWithTheRotor) {
  Start();
  ASSERT_EQ(Map().Index(), 0);
  auto* spinner = dynamic_cast<RotatorMovingStrategy*>(Group().MoveStrategy);
  ASSERT_NE(spinner, nullptr);
  Group().Rotate(30.0f);
  EXPECT_NEAR(spinner->transform().localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(MoneyPointTest, WalkersTravelAlongTheirLoopBothWays) {
  StartOnMap(3);
  test::DrawnScope drawn;  // walkers go somewhere only where they are seen
  auto* strategy = dynamic_cast<PathMovingStrategy*>(Group().MoveStrategy);
  ASSERT_NE(strategy, nullptr);
  ASSERT_EQ(strategy->Follower.size(), 4u);
  PathMovingFollower& forward = *strategy->Follower[0];
  PathMovingFollower& backward = *strategy->Follower[1];
  ASSERT_EQ(backward.Direction, -1.0f);
  const BezierPath& path = *forward.Path;
  const float length = path.Length();

  strategy->Move(10.0f);  // half a unit each way
  EXPECT_NEAR(forward.DistanceTravelled, 0.5f, 1e-5f);
  EXPECT_NEAR(backward.DistanceTravelled, -0.5f, 1e-5f);
  EXPECT_NEAR(glm::length(backward.transform().position() - path.PointAtDistance(backward.Offset - 0.5f)),
              0.0f, 1e-3f);

  // Past the start, backward travel comes round from the end of the loop.
  const float toStart = backward.Offset - 0.5f + 0.25f;
  // Move takes degrees, so the distance is divided by the units walked per degree. The walker
  // stands at Offset - 0.5 and goes a quarter unit past the start, to -0.25, which on the loop is
  // length - 0.25.
  strategy->Move(toStart / PathMovingFollower::kDistancePerDegree);
  const Vec3 expected = path.PointAtDistance(length - 0.25f);
  EXPECT_NEAR(glm::length(backward.transform().position() - expected), 0.0f, 1e-3f);

  // Hours of turning keep the travelled distance within one lap.
  for (int i = 0; i < 1000; ++i) strategy->Move(3600.0f);
  EXPECT_LT(std::abs(forward.DistanceTravelled), length);
  EXPECT_LT(std::abs(backward.DistanceTravelled), length);
}

TEST_F(MoneyPointTest, EveryMapHasItsDecoration) {
  for (int map = 0; map < 5; ++map) {
    StartOnMap(map);
    const bool spins = dynamic_cast<RotatorMovingStrategy*>(Group().MoveStrategy) != nullptr;
    EXPECT_EQ(spins, map % 2 == 0) << "map " << map;
    EXPECT_EQ(Group().ReelSlotsTotalCount(), 12);
    EXPECT_EQ(Point().Scale.size(), 5u);
    EXPECT_EQ(Output().MaxLineCount, 10);
    EXPECT_EQ(Output().ObjReels.size(), 4u);
  }
}

TEST_F(MoneyPointTest, StretchingFollowsTheProductOfTheSpeedAndClickFactors) {
  struct Case {
    int product;
    float scale;
  };
  // Both ends of each band are tried: products 0 to 1 give 1.1, 2 to 5 give 0.8, 6 to 10 give 0.4,
  // 11 to 15 give 0.2 and 16 to 30 give 0.1, while 31 gives 1.0.
  for (const Case& c :
       {Case{0, 1.1f}, Case{1, 1.1f}, Case{2, 0.8f}, Case{5, 0.8f}, Case{6, 0.4f}, Case{10, 0.4f},
        Case{11, 0.2f}, Case{15, 0.2f}, Case{16, 0.1f}, Case{30, 0.1f}, Case{31, 1.0f}})
    EXPECT_FLOAT_EQ(InputReelController::StretchingScaleFor(c.product), c.scale) << c.product;

  Start();
  AddReels({0, 1});
  auto scales = [&] {
    std::vector<float> out;
    for (const InputReelController* reel : Group().Ropes) out.push_back(reel->StretchingScale());
    return out;
  };
  EXPECT_EQ(scales(), (std::vector<float>{1.1f, 1.1f}));
  Map().ActivateBonusSpeed(2);  // no auto-click has run: the product stays 0
  EXPECT_EQ(scales(), (std::vector<float>{1.1f, 1.1f}));
  Map().ActivateBonusClick(3);
  EXPECT_EQ(scales(), (std::vector<float>{0.4f, 0.4f}));
  Map().AddNewInputReel(0);  // new reels take the group's factors
  EXPECT_EQ(scales(), (std::vector<float>{0.4f, 0.4f, 0.4f}));
  // With the click bonus over, the product must land in 2 to 5, as speed 2 x 1 does. A click
  // factor back at its starting 0 would give 1.1 here.
  Map().DeactivateBonusClick();
  EXPECT_EQ(scales(), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  Map().DeactivateBonusSpeed();
  EXPECT_EQ(scales(), (std::vector<float>{1.1f, 1.1f, 1.1f}));
}

TEST_F(MoneyPointTest, SkinIndexesAreClampedToTheSkins) {
  Start();
  AddReels({0, 1});
  for (auto [asked, shown] : {std::pair{2, 2}, std::pair{7, 3}, std::pair{-1, 0}}) {
    Map().SetReelMeshIndex(asked);
    EXPECT_EQ(State()["reelSkin"], shown);
    for (const InputReelController* reel : Group().Ropes) {
      EXPECT_EQ(reel->ActiveReelMeshIndex(), shown);
      // Adds 1 for an active skin, so a sum of 1 means the old skin was switched off when the new
      // one came on.
      int active = 0;
      for (const GameObject* skin : reel->ObjReels) active += skin->activeSelf();
      EXPECT_EQ(active, 1);
    }
  }
}

}  // namespace
}  // namespace lumora
