#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/VerletRope.h"

namespace lumora {
namespace {

class VerletRopeTest : public ::testing::Test {
 protected:
  VerletRope& MakeRope(Vec3 top, Vec3 bottom, float stretchingScale) {
    GameObject& strand = scene.CreateObject("Strand");
    auto& rope = strand.AddComponent<VerletRope>();
    rope.startPoint = &scene.CreateObject("Top").transform();
    rope.endPoint = &scene.CreateObject("Bottom").transform();
    rope.startPoint->setPosition(top);
    rope.endPoint->setPosition(bottom);
    rope.stretchingScale = stretchingScale;
    return rope;
  }
  static void Steps(VerletRope& rope, int n) {
    for (int i = 0; i < n; ++i) rope.Step(0.02f);
  }
  // Half way along the rope: between the two central points when the count is even.
  static Vec3 Middle(const VerletRope& rope) {
    const auto& p = rope.Points();
    const size_t n = p.size();
    return n % 2 ? p[n / 2] : (p[n / 2 - 1] + p[n / 2]) * 0.5f;
  }

  Scene scene;
};

TEST_F(VerletRopeTest, EndsSitOnTheirTransformsAtEveryStep) {
  VerletRope& rope = MakeRope(Vec3(0, 3, 0), Vec3(1, 0, 0), 1.1f);
  EXPECT_TRUE(rope.Points().empty()) << "nothing until the first step";
  scene.Tick(0.1);  // five fixed steps, driven by the scene
  ASSERT_EQ(rope.Points().size(), 12u);
  EXPECT_EQ(rope.Points().front(), Vec3(0, 3, 0));
  EXPECT_EQ(rope.Points().back(), Vec3(1, 0, 0));
  rope.startPoint->setPosition(Vec3(5, 5, 5));
  scene.Tick(0.02);
  EXPECT_EQ(rope.Points().front(), Vec3(5, 5, 5));
  EXPECT_EQ(rope.Points().back(), Vec3(1, 0, 0));
}

TEST_F(VerletRopeTest, StretchingScaleDecidesBetweenTautAndSagging) {
  VerletRope& taut = MakeRope(Vec3(0, 5, 0), Vec3(4, 5, 0), 0.8f);
  VerletRope& slack = MakeRope(Vec3(0, 5, 0), Vec3(4, 5, 0), 1.5f);
  Steps(taut, 300);
  Steps(slack, 300);
  EXPECT_NEAR(taut.RestLength(), 3.2f, 1e-4f);
  EXPECT_NEAR(slack.RestLength(), 6.0f, 1e-4f);
  EXPECT_NEAR(Middle(taut).y, 5.0f, 0.05f) << "pulled straight";
  EXPECT_LT(Middle(slack).y, 4.0f) << "hangs well below its ends";
  EXPECT_NEAR(slack.CurrentLength(), slack.RestLength(), 0.05f * slack.RestLength());
  EXPECT_NEAR(Middle(slack).x, 2.0f, 0.05f) << "and settles in the middle";

  slack.stretchingScale = 0.8f;  // the speed bonus pulls it in
  Steps(slack, 300);
  EXPECT_NEAR(Middle(slack).y, 5.0f, 0.05f);
}

TEST_F(VerletRopeTest, StaysFiniteWhileItsEndsJumpAround) {
  VerletRope& rope = MakeRope(Vec3(0, 2, 0), Vec3(0, 0, 0), 1.1f);
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  };
  for (int i = 0; i < 10000; ++i) {
    if (i % 37 == 0)
      rope.startPoint->setPosition(Vec3(next(), next(), next()) * (i % 370 == 0 ? 500.0f : 3.0f));
    if (i % 53 == 0) rope.endPoint->setPosition(Vec3(next(), next(), next()) * 3.0f);
    if (i % 1000 == 0) rope.stretchingScale = 0.1f + 2.0f * std::abs(next());
    rope.Step(0.02f);
    for (const Vec3& p : rope.Points()) {
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << i;
      ASSERT_LT(glm::length(p), 5000.0f) << "step " << i;
    }
  }
}

TEST_F(VerletRopeTest, BadSettingsAreLoggedAndLeaveARope) {
  VerletRope& rope = MakeRope(Vec3(0, 2, 0), Vec3(0, 0, 0), NAN);
  const size_t errors = Log::ErrorCount();
  Steps(rope, 50);
  EXPECT_EQ(Log::ErrorCount(), errors + 1) << "once, not every step";
  for (const Vec3& p : rope.Points()) EXPECT_TRUE(std::isfinite(p.y));

  VerletRope& loose = scene.CreateObject("Loose").AddComponent<VerletRope>();
  loose.pointCount = 100000;
  Steps(loose, 3);
  EXPECT_TRUE(loose.Points().empty()) << "no ends, nothing to hang";
  loose.startPoint = rope.startPoint;
  loose.endPoint = rope.endPoint;
  Steps(loose, 1);
  EXPECT_EQ(static_cast<int>(loose.Points().size()), VerletRope::kMaxPoints);
}

}  // namespace
}  // namespace lumora
