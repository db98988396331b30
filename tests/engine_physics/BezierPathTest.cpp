#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/path/BezierPath.h"

namespace lumora {
namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

class BezierPathTest : public ::testing::Test {
 protected:
  BezierPath& MakePath(std::vector<Vec3> anchors, bool closed) {
    BezierPath& path = scene.CreateObject("Path").AddComponent<BezierPath>();
    path.SetAnchors(std::move(anchors), closed);
    return path;
  }
  Scene scene;
};

TEST_F(BezierPathTest, StraightPathLengthAndPoints) {
  BezierPath& path = MakePath({Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(10, 0, 0)}, false);
  EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
  for (float d : {0.0f, 2.5f, 4.0f, 7.25f}) EXPECT_TRUE(Near(path.PointAtDistance(d), Vec3(d, 0, 0))) << d;
  EXPECT_TRUE(Near(path.DirectionAtDistance(5.0f), Vec3(1, 0, 0)));
}

TEST_F(BezierPathTest, DistancesWrapBothWaysOrStopAtTheEnds) {
  BezierPath& path = MakePath({Vec3(0, 0, 0), Vec3(10, 0, 0)}, false);
  struct Case {
    float distance;
    Vec3 loop, stop;
  };
  const Case cases[] = {
      {12.5f, Vec3(2.5f, 0, 0), Vec3(10, 0, 0)}, {-2.5f, Vec3(7.5f, 0, 0), Vec3(0, 0, 0)},
      {-32.5f, Vec3(7.5f, 0, 0), Vec3(0, 0, 0)}, {10.0f, Vec3(0, 0, 0), Vec3(10, 0, 0)},
      {NAN, Vec3(0, 0, 0), Vec3(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_TRUE(Near(path.PointAtDistance(c.distance), c.loop));
    EXPECT_TRUE(Near(path.PointAtDistance(c.distance, BezierPath::EndOfPath::Stop), c.stop));
  }
}

TEST_F(BezierPathTest, ClosedLoopJoinsItsEndToItsStart) {
  const float r = 3.0f;
  BezierPath& path = MakePath({Vec3(r, 0, 0), Vec3(0, 0, r), Vec3(-r, 0, 0), Vec3(0, 0, -r)}, true);
  const float length = path.Length();
  EXPECT_GT(length, 4.0f * std::sqrt(2.0f) * r) << "bulges past the square of its anchors";
  EXPECT_LT(length, 2.0f * glm::pi<float>() * r) << "but stays inside their circle";
  EXPECT_TRUE(Near(path.PointAtDistance(0.0f), Vec3(r, 0, 0)));
  EXPECT_TRUE(Near(path.PointAtDistance(length), Vec3(r, 0, 0)));
  EXPECT_TRUE(Near(path.PointAtDistance(-1.0f), path.PointAtDistance(length - 1.0f)));
  EXPECT_TRUE(Near(path.PointAtDistance(length * 0.5f), Vec3(-r, 0, 0), 0.01f)) << "symmetric halves";
  // Just before the seam: the answer sits at the end, which is the start again.
  const float seam = path.ClosestDistance(Vec3(r + 1, 0, -0.001f));
  EXPECT_LT(std::min(seam, length - seam), 0.01f);
  EXPECT_TRUE(Near(path.PointAtDistance(seam), Vec3(r, 0, 0), 0.01f));
}

TEST_F(BezierPathTest, ClosestDistanceOnAndOffThePath) {
  BezierPath& path = MakePath({Vec3(0, 0, 0), Vec3(3, 0, 2), Vec3(6, 0, 0), Vec3(9, 0, -2)}, false);
  for (float d : {0.5f, 3.3f, 6.0f, path.Length() - 0.1f}) {
    EXPECT_NEAR(path.ClosestDistance(path.PointAtDistance(d)), d, 0.01f) << d;
    // Lifted straight up off the path, the nearest point is the same.
    EXPECT_NEAR(path.ClosestDistance(path.PointAtDistance(d) + Vec3(0, 5, 0)), d, 0.01f) << d;
  }
  EXPECT_NEAR(path.ClosestDistance(Vec3(-4, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(path.ClosestDistance(Vec3(20, 0, -3)), path.Length(), 1e-3f);

  BezierPath& straight = MakePath({Vec3(0, 0, 0), Vec3(10, 0, 0)}, false);
  EXPECT_NEAR(straight.ClosestDistance(Vec3(4, 3, 0)), 4.0f, 1e-3f);
}

TEST_F(BezierPathTest, ExplicitHandlesShapeTheCurve) {
  BezierPath& path = scene.CreateObject("Arch").AddComponent<BezierPath>();
  path.SetAnchors(std::vector<BezierPath::Anchor>{{Vec3(0, 0, 0), Vec3(0), Vec3(0, 3, 0)},
                                                  {Vec3(6, 0, 0), Vec3(0, 3, 0), Vec3(0)}},
                  false);
  // Symmetric, so half the length is the curve's middle: 3/8 of each handle tip plus 1/8 of each end.
  EXPECT_TRUE(Near(path.PointAtDistance(path.Length() * 0.5f), Vec3(3, 2.25f, 0)));
  EXPECT_GT(path.Length(), 6.0f);
}

TEST_F(BezierPathTest, AnswersInWorldSpaceAndFollowsItsObject) {
  BezierPath& path = MakePath({Vec3(0, 0, 0), Vec3(5, 0, 0)}, false);
  Transform& t = path.transform();
  t.setLocalPosition(Vec3(0, 1, 0));
  t.setLocalEulerAngles(Vec3(0, 0, 90));
  t.setLocalScale(Vec3(2.0f));
  EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
  EXPECT_TRUE(Near(path.PointAtDistance(4.0f), Vec3(0, 5, 0)));
  EXPECT_NEAR(path.ClosestDistance(Vec3(1, 7, 0)), 6.0f, 1e-3f);
  t.setLocalPosition(Vec3(10, 0, 0));
  EXPECT_TRUE(Near(path.PointAtDistance(4.0f), Vec3(10, 4, 0))) << "moved since the last question";
}

TEST_F(BezierPathTest, SubscribersHearOfEveryChange) {
  BezierPath& path = MakePath({Vec3(0, 0, 0), Vec3(10, 0, 0)}, false);
  int heard = 0;
  const int id = path.Subscribe([&] { ++heard; });
  path.SetAnchors({Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 4)}, false);
  path.SetClosed(true);
  path.SetClosed(true);  // no change, no news
  path.SetAnchorPosition(1, Vec3(0, 0, 8));
  EXPECT_EQ(heard, 3);
  EXPECT_TRUE(Near(path.PointAtDistance(0.0f), Vec3(0)));
  const size_t errors = Log::ErrorCount();
  path.SetAnchorPosition(7, Vec3(1));
  path.SetAnchors({Vec3(0), Vec3(NAN)}, false);
  EXPECT_EQ(Log::ErrorCount(), errors + 2);
  EXPECT_EQ(heard, 3) << "refused changes change nothing";
  EXPECT_EQ(path.AnchorCount(), 3);
  path.Unsubscribe(id);
  path.SetClosed(false);
  EXPECT_EQ(heard, 3);
}

TEST_F(BezierPathTest, TooFewAnchorsAnswerWithoutCrashing) {
  BezierPath& empty = scene.CreateObject("Empty").AddComponent<BezierPath>();
  empty.transform().setLocalPosition(Vec3(1, 2, 3));
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_TRUE(Near(empty.PointAtDistance(5.0f), Vec3(1, 2, 3)));
  EXPECT_EQ(empty.ClosestDistance(Vec3(9)), 0.0f);
  BezierPath& single = MakePath({Vec3(4, 0, 0)}, true);
  EXPECT_EQ(single.Length(), 0.0f);
  EXPECT_TRUE(Near(single.PointAtDistance(-3.0f), Vec3(4, 0, 0)));
}

}  // namespace
}  // namespace lumora
