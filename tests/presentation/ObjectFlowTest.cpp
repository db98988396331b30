/*
 * Covers ObjectPool, a first-in first-out store, and ObjectFlow, which uses one. A flow takes its
 * icons from the pool, bursts them to random points around itself, then flies each to the target
 * and returns it to the pool. Starting again in mid-flight returns the airborne icons first and
 * launches from the same pool. The tests read flowObjects directly, where the curve an object
 * points to tells which of the two stages it is in.
 */
#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "presentation/EffectPrefabs.h"
#include "presentation/ObjectFlow.h"
#include "presentation/ObjectPool.h"
#include "support/CountingAllocator.h"

namespace lumora::test {
namespace {

TEST(ObjectPool, HandsOutTheOldestReturnedFirstAndMakesOnlyWhenEmpty) {
  int made = 0;
  // Made values start at 100 and returned ones run from 1 to 20, so each result shows where it
  // came from.
  ObjectPool<int> pool([&made] { return 100 + made++; });
  EXPECT_EQ(pool.Get(), 100);
  for (int i = 1; i <= 20; ++i) pool.Return(i);  // past the first ring size
  EXPECT_EQ(pool.CountInactive(), 20u);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(pool.Get(), i);
  EXPECT_EQ(pool.Get(), 101);
  // One was made at the start and one after the 20 returned values had run out.
  EXPECT_EQ(made, 2);
}

TEST(ObjectPool, WrapsAroundWithoutLosingOrder) {
  ObjectPool<int> pool([] { return -1; });
  // Each round returns three and takes two, so the pool grows by one a round while its front moves
  // along. The ring therefore has to wrap and also grow past 4 with its content wrapped. After ten
  // rounds 30 are in and 20 out, and the closing loop takes the last ten.
  pool.Reserve(4);
  int next = 0;
  int expected = 0;
  for (int round = 0; round < 10; ++round) {
    pool.Return(next++);
    pool.Return(next++);
    pool.Return(next++);
    EXPECT_EQ(pool.Get(), expected++);
    EXPECT_EQ(pool.Get(), expected++);
  }
  while (pool.CountInactive() > 0) EXPECT_EQ(pool.Get(), expected++);
  EXPECT_EQ(expected, next);
}

TEST(ObjectPool, WithoutAFactoryAnEmptyPoolGivesADefault) {
  ObjectPool<int> pool;
  EXPECT_EQ(pool.Get(), 0);
}

// A flow in the middle of a canvas with its target up and to the right.
class ObjectFlowTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    target = &canvas.CreateChild("Wallet");
    target->transform().setLocalPosition(kTarget);
    GameObject& holder = canvas.CreateChild("SellFlow");
    holder.transform().setLocalPosition(kOrigin);
    flow = &holder.AddComponent<ObjectFlow>();
    flow->Projectile = &icon;
    flow->Amount = 6;
    flow->MinSpeed = 1.0f;
    flow->MaxSpeed = 2.0f;
    // Speeds are set per second and stored as durations: 4 gives a burst of 1 / 4 = 0.25 s, and 1
    // to 2 gives flights of 1 to 0.5 s.
    flow->ExplosionSpeed = 4.0f;
    flow->SpreadRadius = 100.0f;
    flow->ExplosionCurveX = flow->ExplosionCurveY = Curve::Linear();
    flow->FlowCurveX = flow->FlowCurveY = Curve::Linear();
    flow->Target = &target->transform();
    Frames(1);  // the pool is made before the first frame
  }

  std::vector<Transform*> AirborneTransforms() const {
    std::vector<Transform*> out;
    for (const FlowObject& o : flow->flowObjects) out.push_back(o.transform);
    return out;
  }
  // Icons are children of the flow whether in the air or pooled, so this is the number ever made;
  // the active ones are counted separately below.
  size_t ProjectileCount() const { return flow->gameObject().children().size(); }
  size_t ActiveProjectiles() const {
    size_t active = 0;
    for (const auto& child : flow->gameObject().children()) active += child->activeSelf() ? 1 : 0;
    return active;
  }
  // Frames until the flow stops; -1 when it is still moving after `limit` frames.
  int RunUntilIdle(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (!flow->IsFlowing()) return i;
    }
    return -1;
  }

  static constexpr Vec3 kOrigin{540.0f, 400.0f, 0.0f};
  static constexpr Vec3 kTarget{900.0f, 1700.0f, 0.0f};
  Prefab icon = FlowIconPrefab("coin");
  GameObject* target = nullptr;
  ObjectFlow* flow = nullptr;
};

TEST_F(ObjectFlowTest, AmountZeroFlowsForOneFrame) {
  flow->Amount = 0;
  flow->Flow();
  // An empty flow still counts as flowing until the next frame has run.
  EXPECT_TRUE(flow->IsFlowing());
  Frames(1);
  EXPECT_FALSE(flow->IsFlowing());
  EXPECT_EQ(ProjectileCount(), 0u);
}

TEST_F(ObjectFlowTest, BurstStaysInsideTheSpreadSquare) {
  flow->Flow();
  ASSERT_EQ(flow->flowObjects.size(), 6u);
  for (const FlowObject& o : flow->flowObjects) {
    EXPECT_EQ(o.transform->position(), kOrigin);
    // The limit holds for each axis on its own, so a corner point may lie up to 141 units away.
    EXPECT_LE(std::abs(o.target.x - kOrigin.x), 100.0f);
    EXPECT_LE(std::abs(o.target.y - kOrigin.y), 100.0f);
    EXPECT_EQ(o.target.z, kOrigin.z);
    EXPECT_FLOAT_EQ(o.speed, 0.25f);
  }
  // Ten frames are about 0.17 s, inside the 0.25 s burst. The curve check below leaves out an icon
  // that has already turned to its flight, as that one may go beyond the square.
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    for (const FlowObject& o : flow->flowObjects) {
      if (o.curveX != &flow->ExplosionCurveX) continue;
      EXPECT_LE(std::abs(o.transform->position().x - kOrigin.x), 100.0f + 1e-3f);
      EXPECT_LE(std::abs(o.transform->position().y - kOrigin.y), 100.0f + 1e-3f);
    }
  }
}

TEST_F(ObjectFlowTest, EveryObjectReachesTheTargetAndReturnsToThePool) {
  flow->Flow();
  EXPECT_EQ(ActiveProjectiles(), 6u);
  // Burst 0.25 s plus the slowest flight of 1 s, and a few frames of slack.
  const int frames = RunUntilIdle(90);
  // The burst alone takes 0.25 * 60 = 15 frames.
  EXPECT_GT(frames, 15) << "burst and flight cannot be over this soon";
  EXPECT_NE(frames, -1);
  EXPECT_TRUE(flow->flowObjects.empty());
  EXPECT_EQ(flow->PooledCount(), 6u);
  EXPECT_EQ(ActiveProjectiles(), 0u);
  // A pooled icon keeps the position it had on arrival, so it can still be measured here.
  for (const auto& child : flow->gameObject().children())
    EXPECT_LT(glm::distance(child->transform().position(), kTarget), ObjectFlow::kArrivalDistance);
}

// A sale starts the flow at the rolls' screen point, whose z is their depth before the camera: the icons
// keep that depth in flight and must still arrive and leave, not sit at the totals for good.
TEST_F(ObjectFlowTest, AFlowStartedAtAScreenPointWithDepthStillArrives) {
  // The icons stay 14.5 units from the target in z, so their full distance never falls below that,
  // and arrival has to be judged without the depth.
  flow->transform().setLocalPosition(kOrigin + Vec3(0.0f, 0.0f, 14.5f));
  flow->Flow();
  EXPECT_NE(RunUntilIdle(90), -1);
  EXPECT_EQ(ActiveProjectiles(), 0u);
}

TEST_F(ObjectFlowTest, SecondFlowReusesTheObjectsOfTheFirst) {
  flow->Flow();
  const std::vector<Transform*> first = AirborneTransforms();
  // Still inside the burst, so all six icons are in the air when the second flow starts.
  Frames(5);
  flow->Flow();
  EXPECT_EQ(ProjectileCount(), 6u) << "no new objects while the pool holds enough";
  EXPECT_EQ(AirborneTransforms(), first) << "returned in order, handed out oldest first";
  EXPECT_EQ(ActiveProjectiles(), 6u);
  for (const FlowObject& o : flow->flowObjects) {
    EXPECT_EQ(o.transform->position(), kOrigin) << "restarted from the flow";
    EXPECT_EQ(o.curveX, &flow->ExplosionCurveX);
  }

  flow->Amount = 8;
  flow->Flow();
  // Six come from the pool and two are new.
  EXPECT_EQ(ProjectileCount(), 8u) << "only the shortfall is made";
}

TEST_F(ObjectFlowTest, ZeroSpreadStartsTheFlightAtOnce) {
  flow->SpreadRadius = 0.0f;
  flow->Flow();
  // With no spread there is nowhere to burst to, so a single frame is enough to switch to the
  // flight curve and the real target.
  Frames(1);
  ASSERT_EQ(flow->flowObjects.size(), 6u);
  for (const FlowObject& o : flow->flowObjects) {
    EXPECT_EQ(o.target, kTarget);
    EXPECT_EQ(o.curveX, &flow->FlowCurveX);
    // 1 / MaxSpeed is the shortest flight and 1 / MinSpeed the longest.
    EXPECT_GE(o.speed, 0.5f);
    EXPECT_LE(o.speed, 1.0f);
  }
  EXPECT_NE(RunUntilIdle(70), -1);
  EXPECT_EQ(flow->PooledCount(), 6u);
  EXPECT_EQ(ActiveProjectiles(), 0u);
}

TEST_F(ObjectFlowTest, TargetNextToTheFlowEndsItInOneFrame) {
  target->transform().setLocalPosition(kOrigin + Vec3(5.0f, 0.0f, 0.0f));
  flow->SpreadRadius = 0.0f;
  flow->Flow();
  EXPECT_EQ(RunUntilIdle(1), 1);
  EXPECT_EQ(flow->PooledCount(), 6u);
}

TEST_F(ObjectFlowTest, SameSeedSameFlight) {
  auto burstTargets = [this](uint64_t seed) {
    // A scene and a flow for each call, so neither pool nor random state is shared between the
    // runs.
    Scene other;
    GameObject& holder = other.CreateObject("Flow");
    holder.transform().setLocalPosition(kOrigin);
    auto& f = holder.AddComponent<ObjectFlow>();
    f.Projectile = &icon;
    f.Seed = seed;
    f.Amount = 4;
    // One frame makes the pool, as in SetUp; the seed and the amount are set before it.
    other.Tick(kFrame);
    f.Flow();
    std::vector<Vec3> targets;
    for (const FlowObject& o : f.flowObjects) targets.push_back(o.target);
    return targets;
  };
  EXPECT_EQ(burstTargets(7), burstTargets(7));
  EXPECT_NE(burstTargets(7), burstTargets(8));
}

TEST_F(ObjectFlowTest, MissingProjectileIsReportedAndLaunchesNothing) {
  // Cleared after the frame in SetUp, so the template has to be checked when the flow starts too.
  flow->Projectile = nullptr;
  flow->Flow();
  EXPECT_TRUE(flow->flowObjects.empty());
  Frames(1);
  EXPECT_FALSE(flow->IsFlowing());
}

TEST_F(ObjectFlowTest, WarmFlowsAllocateNothing) {
  // The first flow fills the pool and grows the containers to their working size. Counting starts
  // after that, so it sees only what a repeated flow costs.
  flow->Flow();
  ASSERT_NE(RunUntilIdle(120), -1);
  test::AllocationCount count;
  for (int round = 0; round < 3; ++round) {
    flow->Flow();
    Frames(10);
    flow->Flow();  // cancels the flight in the air
    RunUntilIdle(120);
  }
  EXPECT_EQ(count.Stop(), 0);
}

}  // namespace
}  // namespace lumora::test
