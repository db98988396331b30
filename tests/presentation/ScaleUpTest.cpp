/*
 * Checks how ScaleUp and ScaleUpVector animate an object's local scale, reading it between
 * simulated frames. Activation starts from DefaultScale, Frames carries the scale toward ScaleTo,
 * and deactivation puts DefaultScale back. Tests that need other values set them while the object
 * is inactive, so that activation begins with them.
 */
#include "PresentationTestSupport.h"
#include "presentation/ScaleUp.h"
#include "presentation/ScaleUpVector.h"

namespace lumora::test {
namespace {

using ScaleUpTest = PresentationTest;

TEST_F(ScaleUpTest, GrowsFromZeroToFullSizeInATenthOfASecond) {
  GameObject& object = scene.CreateObject("Button");
  object.AddComponent<ScaleUp>();  // DefaultScale 0, ScaleTo 1, Speed 10
  EXPECT_EQ(object.transform().localScale(), Vec3(0.0f));
  Frames(5);
  EXPECT_LT(object.transform().localScale().x, 1.0f);
  // Each frame adds Speed times 1/60, here 10/60 = 1/6, so five frames give 5/6 and the sixth
  // completes the growth.
  EXPECT_NEAR(object.transform().localScale().x, 5.0f / 6.0f, 1e-5f);
  Frames(1);
  EXPECT_EQ(object.transform().localScale(), Vec3(1.0f));
  Frames(10);
  EXPECT_EQ(object.transform().localScale(), Vec3(1.0f));
}

TEST_F(ScaleUpTest, TargetBelowTheStartIsReachedAtOnce) {
  GameObject& object = scene.CreateObject("Badge");
  object.SetActive(false);
  auto& scale = object.AddComponent<ScaleUp>();
  scale.DefaultScale = 2.0f;
  scale.ScaleTo = 1.0f;
  object.SetActive(true);
  // No frame runs before this check: with 2 already above 1, activation alone must leave the scale
  // at ScaleTo.
  EXPECT_EQ(object.transform().localScale(), Vec3(1.0f));
}

TEST_F(ScaleUpTest, HidingResetsAndShowingPopsAgain) {
  GameObject& object = scene.CreateObject("Popup");
  object.AddComponent<ScaleUp>();
  Frames(3);
  object.SetActive(false);
  EXPECT_EQ(object.transform().localScale(), Vec3(0.0f));
  Frames(10);
  EXPECT_EQ(object.transform().localScale(), Vec3(0.0f)) << "the sequence stopped with the object";
  // Shown between frames, the sequence takes its first step at once with the last frame's time.
  object.SetActive(true);
  EXPECT_NEAR(object.transform().localScale().x, 1.0f / 6.0f, 1e-5f);
  // The step taken on showing counts: 1/6 plus four more makes 5/6, so full size comes after five
  // frames, not six.
  Frames(4);
  EXPECT_LT(object.transform().localScale().x, 1.0f);
  Frames(1);
  EXPECT_EQ(object.transform().localScale(), Vec3(1.0f));
}

TEST_F(ScaleUpTest, VectorScaleReachesItsTargetOnEveryAxis) {
  GameObject& object = scene.CreateObject("Bar");
  object.SetActive(false);
  auto& scale = object.AddComponent<ScaleUpVector>();
  scale.DefaultScale = Vec3(0.0f, 1.0f, 1.0f);
  scale.ScaleTo = Vec3(1.0f, 0.5f, 1.0f);
  scale.Speed = 6.0f;
  object.SetActive(true);
  EXPECT_EQ(object.transform().localScale(), scale.DefaultScale);
  // Three frames must end partway. The x axis has 1 to cover and y only 0.5, hence the ratio of 2
  // below.
  Frames(3);
  const Vec3 mid = object.transform().localScale();
  EXPECT_GT(mid.x, 0.0f);
  EXPECT_LT(mid.y, 1.0f);
  // Straight toward the target: the axes move in proportion.
  EXPECT_NEAR(mid.x / (1.0f - mid.y), 2.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(object.transform().localScale(), scale.ScaleTo);
  object.SetActive(false);
  EXPECT_EQ(object.transform().localScale(), scale.DefaultScale);
}

}  // namespace
}  // namespace lumora::test
