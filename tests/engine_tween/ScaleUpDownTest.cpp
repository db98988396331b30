/*
 * Runs ScaleUpDown on a bare object and follows its one tween through the delay, the swing up and
 * back, a long run and the end of the object. Scale values are read at quarter-cycle marks, where
 * linear motion is easy to work out by hand.
 */
#include "TweenTestKit.h"
#include "presentation/ScaleUpDown.h"
#include "support/StandInRenderer.h"

namespace lumora::test {
namespace {

TEST_F(TweenTest, ScaleUpDownBreathesForeverAfterASecond) {
  // An endless tween that only moves a transform is set aside while nothing draws, so the scale
  // would stay at 1 without this.
  test::DrawnScope drawn;
  GameObject& object = scene.CreateObject("Badge");
  object.AddComponent<ScaleUpDown>();
  Transform& t = object.transform();
  scene.Tick(kStep);  // Start runs before this first frame; the tween counts from the next one
  EXPECT_EQ(Tweens::ActiveCount(scene), 1);
  Seconds(1.0);
  EXPECT_EQ(t.localScale(), Vec3(1.0f)) << "still in the first delay";
  Seconds(0.5);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.05f))) << "linear";
  Seconds(0.5);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.1f)));
  Seconds(0.5);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.05f))) << "and back";
  Seconds(0.5);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.0f)));
  // This ends 0.25 s into a one-second rise: 1 + 0.1 * 0.25 = 1.025.
  Seconds(100.25);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.025f)));
  EXPECT_EQ(Tweens::ActiveCount(scene), 1);
  scene.Destroy(object);
  // Destroy only queues the object; this frame takes it down, and the tween with it.
  scene.Tick(kStep);
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
}

}  // namespace
}  // namespace lumora::test
