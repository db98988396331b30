/*
 * Sets many kinds of endless tween going in one scene, lets them warm up, then requires 600 more
 * frames to make no heap allocation.
 */
#include "TweenTestKit.h"
#include "presentation/ScaleUpDown.h"
#include "support/CountingAllocator.h"

namespace lumora::test {
namespace {

TEST_F(TweenTest, SteadyFramesAllocateNothing) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  float fill = 0;
  int ticks = 0;
  Tweens::Scale(a, Vec3(1.2f), 0.5f).SetLoops(-1, LoopType::Yoyo);
  Tweens::ShakeRotation(b, 1.0f, Vec3(0, 0, 7)).SetLoops(-1);
  Tweens::LocalPath(c, {Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0)}, 0.75f)
      .SetLoops(-1, LoopType::Yoyo)
      .SetDelay(0.3f);
  Tweens::To(scene, 0.0f, 1.0f, 2.0f, [&](float v) { fill = v; }).SetLoops(-1);
  Tweens::Sequence(scene)
      .Append(Tweens::PunchScale(b, Vec3(0.2f), 0.4f))
      .AppendCallback([&] { ++ticks; })
      .Append(Tweens::LocalMove(a, Vec3(0, 1, 0), 0.3f))
      .Build()
      .SetLoops(-1);
  scene.CreateObject("Pulse").AddComponent<ScaleUpDown>();
  for (int i = 0; i < 30; ++i) scene.Tick(1.0 / 60.0);  // everything has started and looped once

  // Counting begins after the warm-up, so building the tweens and their first frames may still
  // allocate.
  test::AllocationCount count;
  for (int i = 0; i < 600; ++i) scene.Tick(1.0 / 60.0);
  EXPECT_EQ(count.Stop(), 0);
  // The sequence lasts 0.4 + 0.3 = 0.7 s, so 10.5 s bring about 15 callbacks; zero allocations
  // would mean little if nothing had run.
  EXPECT_GT(ticks, 5);
  EXPECT_GT(fill, 0.0f);
  // Four single tweens, the sequence and its two children, and the one from ScaleUpDown.
  EXPECT_EQ(Tweens::ActiveCount(scene), 8);
}

}  // namespace
}  // namespace lumora::test
