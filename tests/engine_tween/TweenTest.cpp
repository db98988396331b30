/*
 * Covers the tween kinds one by one: ease curves, transform moves, punches, shakes, paths, plain
 * values and delayed calls, together with delay, loops, kill, time scale and bad input. A test
 * makes a tween through Tweens, steps a scene by fixed frames and compares the transform or the
 * received values with numbers worked out by hand. A new tween does nothing until a Tick, so
 * options chained after its creation still count. Steps of 0.125 s keep many of these numbers
 * exact.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include "TweenTestKit.h"
#include "engine/Log.h"
#include "support/StandInRenderer.h"

namespace lumora::test {
namespace {

TEST(EaseTest, EndsAreFixedAndMidpointsHaveTheirShape) {
  struct Case {
    Ease ease;
    float mid;
  };
  // The quadratic pair shows the pattern: in gives 0.5 * 0.5 = 0.25, out gives 1 - 0.25 = 0.75.
  // The back eases leave the range 0 to 1 on purpose, so only the input may be clamped, not the
  // result.
  const Case cases[] = {
      {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.29289f},  {Ease::OutSine, 0.70711f},
      {Ease::InOutSine, 0.5f},  {Ease::InBack, -0.08770f}, {Ease::OutBack, 1.08770f},
      {Ease::InOutBack, 0.5f},  {Ease::InFlash, 0.25f},    {Ease::OutFlash, 0.75f},
      {Ease::InOutFlash, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-4f);
    EXPECT_EQ(Evaluate(c.ease, -3.0f), 0.0f) << "clamped below";
    EXPECT_EQ(Evaluate(c.ease, 7.0f), 1.0f) << "clamped above";
    // NaN compares false with everything, so a plain range check could let it through into a
    // transform.
    EXPECT_EQ(Evaluate(c.ease, NAN), 0.0f);
  }
}

// Every kind reads its start when it starts and lands exactly on its end.
TEST_F(TweenTest, TransformTweensHitKnownValuesAndLandOnTheEnd) {
  // make and read are plain function pointers, so the lambdas stored here must not capture
  // anything.
  struct Case {
    const char* name;
    TweenHandle (*make)(Transform&);
    Vec3 (*read)(const Transform&);
    Vec3 atQuarter, atHalf, atEnd;
  };
  auto scale = [](const Transform& t) { return t.localScale(); };
  auto local = [](const Transform& t) { return t.localPosition(); };
  // Differs from the local position by the parent's offset of 10, which the world move row depends
  // on.
  auto world = [](const Transform& t) { return t.position(); };
  auto facing = [](const Transform& t) { return t.localRotation() * Vec3(0, 0, 1); };
  auto side = [](const Transform& t) { return t.localRotation() * Vec3(1, 0, 0); };
  const float s45 = std::sqrt(0.5f);
  // The second row sets no ease and so pins the default, out-quad: at a quarter it gives 1 - 0.75
  // * 0.75 = 0.4375. In-quad gives 0.0625 there, so 4 and 8 become 0.25 and 0.5. The world move
  // starts at the parent's 10 and passes 11 and 12 on its way to 14.
  const Case cases[] = {
      {"scale linear", [](Transform& t) { return Tweens::Scale(t, Vec3(3.0f), 1.0f).SetEase(Ease::Linear); },
       scale, Vec3(1.5f), Vec3(2.0f), Vec3(3.0f)},
      {"scale out-quad", [](Transform& t) { return Tweens::Scale(t, Vec3(3.0f), 1.0f); }, scale,
       Vec3(1.0f + 2.0f * 0.4375f), Vec3(2.5f), Vec3(3.0f)},
      {"move in-quad",
       [](Transform& t) { return Tweens::LocalMove(t, Vec3(4, 0, 8), 1.0f).SetEase(Ease::InQuad); }, local,
       Vec3(0.25f, 0, 0.5f), Vec3(1, 0, 2), Vec3(4, 0, 8)},
      {"world move under a parent",
       [](Transform& t) { return Tweens::Move(t, Vec3(14, 0, 0), 1.0f).SetEase(Ease::Linear); }, world,
       Vec3(11, 0, 0), Vec3(12, 0, 0), Vec3(14, 0, 0)},
      {"rotate the short way",
       [](Transform& t) { return Tweens::LocalRotate(t, Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear); },
       facing, Vec3(std::sin(glm::radians(22.5f)), 0, std::cos(glm::radians(22.5f))), Vec3(s45, 0, s45),
       Vec3(1, 0, 0)},
      {"rotate past 360",
       [](Transform& t) {
         // A full turn ends where it began, so the short way would not move at all. This mode goes
         // through -90 and -180 degrees, which takes the x axis to (0, -1, 0) and then (-1, 0, 0).
         return Tweens::LocalRotate(t, Vec3(0, 0, -360), 1.0f, RotateMode::FastBeyond360)
             .SetEase(Ease::Linear);
       },
       side, Vec3(0, -1, 0), Vec3(-1, 0, 0), Vec3(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene for each case keeps the active count and the start values free of earlier rows.
    Scene fresh;
    GameObject& parent = fresh.CreateObject("Parent");
    parent.transform().setLocalPosition(Vec3(10, 0, 0));
    Transform& t = fresh.CreateObject("Target", &parent).transform();
    TweenHandle h = c.make(t);
    ASSERT_TRUE(h.IsActive());
    fresh.Tick(kStep);
    // Two of the eight steps in one second: a quarter of the way.
    fresh.Tick(kStep);
    EXPECT_TRUE(Near(c.read(t), c.atQuarter));
    fresh.Tick(kStep);
    fresh.Tick(kStep);
    EXPECT_TRUE(Near(c.read(t), c.atHalf));
    for (int i = 0; i < 4; ++i) fresh.Tick(kStep);
    EXPECT_TRUE(Near(c.read(t), c.atEnd));
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(fresh), 0);
  }
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndItIsReadWhenTheTweenStarts) {
  Transform& t = Make("Badge");
  // Nothing is read from the transform yet; the start value is taken once the delay is over.
  TweenHandle h = Tweens::Scale(t, Vec3(4.0f), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25);
  EXPECT_EQ(t.localScale(), Vec3(1.0f)) << "untouched while waiting";
  t.setLocalScale(Vec3(2.0f));  // someone else moves it before the tween starts
  // One second in all: 0.5 of waiting and 0.5 of scaling, from the 2 set above towards 4.
  Seconds(0.25 + 0.5);
  EXPECT_TRUE(Near(t.localScale(), Vec3(3.0f))) << "from 2 to 4, half way";
  Seconds(0.5);
  EXPECT_EQ(t.localScale(), Vec3(4.0f));
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingOnTheNextOne) {
  Transform& t = Make("Late");
  GameObject& host = scene.CreateObject("Host");
  struct Starter final : Component {
    Transform* target = nullptr;
    bool done = false;
    void Update() override {
      // Update runs each frame, so without the flag a new tween would be made each time.
      if (done) return;
      done = true;
      Tweens::Scale(*target, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
    }
  };
  host.AddComponent<Starter>().target = &t;
  scene.Tick(kStep);
  // The frame that made the tween does not count towards it, or the scale would already be 1.125.
  EXPECT_EQ(t.localScale(), Vec3(1.0f));
  scene.Tick(kStep);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.125f)));
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
  struct Case {
    LoopType type;
    int loops;
    float at125, at250, atEnd;
  };
  // At 1.25 s the second loop is a quarter through: restart gives 1.25, yoyo comes down from 2 to
  // 1.75. At 2.5 s the third loop goes forward in both kinds, so both give 1.5. An even number of
  // yoyo loops ends at the start value, an odd one at the goal.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 1.5f, 2.0f},
      {LoopType::Yoyo, 3, 1.75f, 1.5f, 2.0f},
      {LoopType::Yoyo, 2, 1.75f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    Scene fresh;
    Transform& t = fresh.CreateObject("Pulse").transform();
    int completions = 0;
    TweenHandle h =
        Tweens::Scale(t, Vec3(2.0f), 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
          ++completions;
        });
    for (int i = 0; i < 10; ++i) fresh.Tick(kStep);
    EXPECT_NEAR(t.localScale().x, c.at125, 1e-5f);
    // The two-loop case is already over at 2 s, so it has no middle value to check.
    if (c.loops > 2) {
      for (int i = 0; i < 10; ++i) fresh.Tick(kStep);
      EXPECT_NEAR(t.localScale().x, c.at250, 1e-5f);
    }
    // Runs far past the end, so a second completion would show up in the count.
    for (int i = 0; i < 40; ++i) fresh.Tick(kStep);
    EXPECT_EQ(t.localScale().x, c.atEnd);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndNeverComplete) {
  Transform& t = Make("Breath");
  bool completed = false;
  TweenHandle h =
      Tweens::Scale(t, Vec3(2.0f), 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
      });
  // Both start outside the range from 1 to 2, so the first frame replaces them.
  float lowest = 9, highest = 0;
  for (int i = 0; i < 800; ++i) {  // 100 s
    scene.Tick(kStep);
    lowest = std::min(lowest, t.localScale().x);
    highest = std::max(highest, t.localScale().x);
  }
  EXPECT_TRUE(h.IsActive());
  // Each frame covers 0.125 / 0.5 = 0.25 of a loop, so frames fall exactly on both turning points
  // and equality holds.
  EXPECT_EQ(lowest, 1.0f);
  EXPECT_EQ(highest, 2.0f);
  // Without an argument Kill leaves the value where it is and does not call OnComplete.
  h.Kill();
  const Vec3 frozen = t.localScale();
  Frames(5);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(t.localScale(), frozen);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnce) {
  Transform& waiting = Make("Waiting");
  Transform& running = Make("Running");
  Transform& endless = Make("Endless");
  int fired = 0;
  TweenHandle a = Tweens::LocalMove(waiting, Vec3(5, 0, 0), 1.0f).SetDelay(3.0f).OnComplete([&] { ++fired; });
  TweenHandle b = Tweens::Scale(running, Vec3(0.0f), 4.0f).OnComplete([&] { ++fired; });
  TweenHandle c =
      Tweens::Scale(endless, Vec3(3.0f), 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++fired; });
  // At 1.75 s a is still waiting, b is part of the way, and c is on its way back towards 1.
  Seconds(1.5 + 0.25);
  a.Kill(true);
  b.Kill(true);
  EXPECT_EQ(waiting.localPosition(), Vec3(5, 0, 0)) << "still in its delay, yet it ends at its end";
  EXPECT_EQ(running.localScale(), Vec3(0.0f));
  EXPECT_EQ(fired, 2);
  // Although c was heading back, it ends at its goal of 3 and, having no natural end, completes
  // only through this call.
  c.Kill(true);
  EXPECT_EQ(endless.localScale(), Vec3(3.0f)) << "an endless tween ends at the end of a loop";
  EXPECT_EQ(fired, 3);
  // Both tweens are gone, so killing them again must neither move anything nor fire a callback.
  a.Kill(true);
  b.Kill(false);
  Frames(10);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(TweenHandle{}.IsActive());
  TweenHandle{}.SetEase(Ease::InBack).SetLoops(3).Kill(true);  // an empty handle is a no-op
}

TEST_F(TweenTest, CallbacksMayKillOrChainFromOnComplete) {
  Transform& t = Make("Chain");
  int fired = 0;
  TweenHandle first;
  // The callback captures the handle by reference; it first runs in a later Tick, when the
  // assignment is long done.
  first = Tweens::Scale(t, Vec3(2.0f), 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    ++fired;
    first.Kill(true);  // already completing: not heard again
    Tweens::Scale(t, Vec3(3.0f), 0.25f).SetEase(Ease::Linear);
  });
  Seconds(0.25);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(first.IsActive());
  // The chained tween was made during this frame and counts from the next, so the scale still
  // rests at 2.
  EXPECT_EQ(t.localScale(), Vec3(2.0f));
  Seconds(0.125);
  EXPECT_TRUE(Near(t.localScale(), Vec3(2.5f))) << "the chained tween starts from where the first ended";
  // Only the chained tween is left to kill, as the first one has finished.
  EXPECT_EQ(Tweens::Kill(t), 1);
}

TEST_F(TweenTest, KillByTargetTakesOnlyThatTargetsTweens) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Tweens::Scale(a, Vec3(2.0f), 1.0f);
  Tweens::LocalMove(a, Vec3(0, 3, 0), 1.0f);
  Tweens::Scale(b, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
  Seconds(0.5);
  // The return value counts the tweens ended; with true they jump to their goals first.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(a.localScale(), Vec3(2.0f));
  EXPECT_EQ(a.localPosition(), Vec3(0, 3, 0));
  EXPECT_EQ(Tweens::Kill(a), 0);
  EXPECT_EQ(Tweens::ActiveCount(scene), 1);
  Seconds(0.25);
  // The tween on b was left alone: 0.5 + 0.25 s takes it three quarters of the way.
  EXPECT_NEAR(b.localScale().x, 1.75f, 1e-5f);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesGoOn) {
  Transform& game = Make("Game");
  Transform& menu = Make("Menu");
  bool called = false;
  Tweens::Scale(game, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(menu, Vec3(2.0f), 1.0f).SetEase(Ease::Linear).SetUnscaled(true);
  Tweens::DelayedCall(scene, 0.5f, [&] { called = true; }).SetUnscaled(true);
  // Scaled time now stands still, so only the two tweens marked unscaled see the next half second.
  Time::SetTimeScale(0.0f);
  Seconds(0.5);
  EXPECT_EQ(game.localScale(), Vec3(1.0f));
  EXPECT_TRUE(Near(menu.localScale(), Vec3(1.5f)));
  EXPECT_TRUE(called);
  Time::SetTimeScale(2.0f);
  // At double speed 0.25 s counts as 0.5 for the scaled tween, from 1 to 1.5, and as 0.25 for the
  // unscaled one, from 1.5 to 1.75.
  Seconds(0.25);
  EXPECT_TRUE(Near(game.localScale(), Vec3(1.5f)));
  EXPECT_TRUE(Near(menu.localScale(), Vec3(1.75f)));
}

// The sell button's caption: up to 1.3 in 0.2 s and back, InFlash, twice through.
TEST_F(TweenTest, CaptionPulseReturnsToRestAfterTwoLoops) {
  Transform& caption = Make("Caption");
  int completed = 0;
  TweenHandle h = Tweens::Scale(caption, Vec3(1.3f), 0.2f)
                      .SetLoops(2, LoopType::Yoyo)
                      .SetEase(Ease::InFlash)
                      .OnComplete([&] { ++completed; });
  // Frames of 0.05 s are quarters of a 0.2 s loop. InFlash squares the progress here, giving
  // 0.0625, 0.25, 0.5625 and 1, and the way back passes the same values in reverse.
  const float expected[] = {1.0f + 0.3f * 0.0625f, 1.0f + 0.3f * 0.25f, 1.0f + 0.3f * 0.5625f, 1.3f,
                            1.0f + 0.3f * 0.5625f, 1.0f + 0.3f * 0.25f, 1.0f + 0.3f * 0.0625f, 1.0f};
  for (float e : expected) {
    scene.Tick(0.05);
    EXPECT_NEAR(caption.localScale().x, e, 1e-4f);
  }
  EXPECT_FALSE(h.IsActive()) << "done at 0.4 s";
  EXPECT_EQ(caption.localScale(), Vec3(1.0f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PunchesSwingAndSettleBackOnTheStart) {
  Transform& t = Make("Icon");
  t.setLocalPosition(Vec3(1, 2, 3));
  Tweens::PunchScale(t, Vec3(0.2f), 0.4f, 10, 1.0f).SetEase(Ease::Linear);
  Tweens::PunchPosition(t, Vec3(10, 0, 0), 0.4f, 10, 0.0f).SetEase(Ease::Linear);
  // All three start at the rest value, 1 for the scale and also for x, so any change comes from
  // the punch.
  float maxScale = 1, minScale = 1, minX = 1;
  // 24 frames of 1/60 s are exactly the punch's 0.4 s, so both tweens must be finished after the
  // loop.
  for (int i = 0; i < 24; ++i) {
    scene.Tick(1.0 / 60.0);
    maxScale = std::max(maxScale, t.localScale().x);
    minScale = std::min(minScale, t.localScale().x);
    minX = std::min(minX, t.localPosition().x);
  }
  EXPECT_GT(maxScale, 1.1f);
  // The punch strength is the limit: 1 + 0.2.
  EXPECT_LE(maxScale, 1.2f);
  EXPECT_LT(minScale, 0.95f) << "elasticity 1 swings past the start";
  EXPECT_GE(minX, 1.0f - 1e-4f) << "elasticity 0 never swings back past the start";
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
  // The end must be the start value itself, or repeated punches would slowly shift the object.
  EXPECT_EQ(t.localScale(), Vec3(1.0f));
  EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, PunchAndShakeRotationReturnToTheStartRotation) {
  Transform& t = Make("Gift");
  t.setLocalEulerAngles(Vec3(0, 0, 30));
  const Quat start = t.localRotation();
  Tweens::PunchRotation(t, Vec3(0, 0, 20), 0.4f);
  Seconds(0.5);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), start)), 1.0f, 1e-6f);
  Tweens::ShakeRotation(t, 1.0f, Vec3(0, 0, 7));
  float widest = 0;
  for (int i = 0; i < 8; ++i) {
    scene.Tick(kStep);
    const Vec3 side = t.localRotation() * Vec3(1, 0, 0);
    const Vec3 rest = start * Vec3(1, 0, 0);
    // Rounding can push the dot product just past 1, where acos would return NaN; the clamp
    // prevents that.
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(glm::dot(side, rest), -1.0f, 1.0f))));
    EXPECT_NEAR((t.localRotation() * Vec3(0, 0, 1)).z, 1.0f, 1e-5f) << "turns only about the screen axis";
  }
  EXPECT_GT(widest, 0.5f);
  // The strength is 7 degrees; the small extra allows for float error in the angle.
  EXPECT_LE(widest, 7.01f);
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), start)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  Transform& t = Make("Camera");
  t.setLocalPosition(Vec3(0, 5, 0));
  Tweens::ShakePosition(t, 1.0f, 0.5f, 20).SetEase(Ease::Linear);
  Tweens::ShakeScale(t, 1.0f, Vec3(0.3f, 0, 0), 10, 90, false).SetEase(Ease::Linear);
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    scene.Tick(1.0 / 60.0);
    const Vec3 d = t.localPosition() - Vec3(0, 5, 0);
    // The strength limits each axis on its own, so the whole offset may be longer than 0.5, up to
    // about 0.87.
    EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(d.y), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(d.z), 0.5f + 1e-5f);
    EXPECT_EQ(t.localScale().y, 1.0f) << "a zero strength axis stays";
    farthest = std::max(farthest, glm::length(d));
  }
  // Sixty additions of 1/60 may fall a hair short of 1, so one more frame makes sure that both
  // shakes have ended.
  scene.Tick(1.0 / 60.0);
  EXPECT_GT(farthest, 0.1f);
  EXPECT_TRUE(Near(t.localPosition(), Vec3(0, 5, 0), 1e-5f));
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.0f), 1e-5f));
}

TEST_F(TweenTest, PathRunsThroughItsWaypointsAtEvenSpeed) {
  Transform& t = Make("Reel");
  // A straight run, so even speed is easy to see: half the time is half the way.
  TweenHandle h =
      Tweens::LocalPath(t, {Vec3(2, 0, 0), Vec3(4, 0, 0), Vec3(8, 0, 0)}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5);
  // The path starts at the transform's own position, 0, and is 8 long, so half way is 4. Giving
  // the three unequal segments equal time would put it at 3 instead.
  EXPECT_NEAR(t.localPosition().x, 4.0f, 0.05f);
  Seconds(0.5);
  EXPECT_EQ(t.localPosition(), Vec3(8, 0, 0));
  EXPECT_FALSE(h.IsActive());

  Transform& bend = Make("Bend");
  Tweens::Path(bend, {Vec3(1, 1, 0), Vec3(2, 0, 0)}, 1.0f).SetEase(Ease::Linear);
  // The highest y seen stands for the middle waypoint, as a frame need not fall exactly on it.
  float highest = 0;
  for (int i = 0; i < 8; ++i) {
    scene.Tick(kStep);
    highest = std::max(highest, bend.position().y);
  }
  EXPECT_NEAR(highest, 1.0f, 0.05f) << "passes through the middle waypoint";
  EXPECT_TRUE(Near(bend.position(), Vec3(2, 0, 0)));
  EXPECT_FALSE(Tweens::LocalPath(t, {}, 1.0f).IsActive()) << "no waypoints, no tween";
}

TEST_F(TweenTest, FloatTweensAndDelayedCalls) {
  std::vector<float> seen;
  int calls = 0;
  // The setter is called once per frame, so 0.5 s gives four values. The first is 12.5, since the
  // start value itself is not reported.
  Tweens::To(scene, 10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  TweenHandle call = Tweens::DelayedCall(scene, 0.375f, [&] { ++calls; });
  Seconds(0.25);
  EXPECT_EQ(calls, 0);
  Seconds(0.125);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  // Runs well past both ends: neither the setter nor the call may fire again.
  Seconds(1.0);
  EXPECT_EQ(calls, 1);
  const std::vector<float> want = {12.5f, 15.0f, 17.5f, 20.0f};
  EXPECT_EQ(seen, want);
}

TEST_F(TweenTest, BadInputIsRefusedWithALogLine) {
  Transform& t = Make("Odd");
  const size_t errors = Log::ErrorCount();
  // A value that is not finite refuses the whole tween, while a bad time further down is only
  // replaced.
  EXPECT_FALSE(Tweens::Scale(t, Vec3(NAN), 1.0f).IsActive());
  EXPECT_FALSE(Tweens::To(scene, 0.0f, INFINITY, 1.0f, [](float) {}).IsActive());
  TweenHandle h = Tweens::Scale(t, Vec3(2.0f), -1.0f).SetDelay(NAN);
  EXPECT_TRUE(h.IsActive()) << "a bad time becomes 0: it ends on the next frame";
  scene.Tick(kStep);
  EXPECT_EQ(t.localScale(), Vec3(2.0f));
  // One error each for the NaN scale, the infinite goal, the negative duration and the NaN delay.
  EXPECT_GE(Log::ErrorCount(), errors + 4);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersGoOn) {
  Transform& t = Make("T");
  // Made first, so that its exception comes while the scale tween is still in flight.
  Tweens::DelayedCall(scene, 0.0f, [] { throw std::runtime_error("boom"); });
  Tweens::Scale(t, Vec3(2.0f), 0.25f).SetEase(Ease::Linear);
  const size_t errors = Log::ErrorCount();
  Seconds(0.25);
  EXPECT_EQ(t.localScale(), Vec3(2.0f));
  // Two frames have passed but just one error was added: the failed call counts as done and is not
  // tried again.
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
}

// Nobody draws: an endless tween that only moves a transform moves nothing and is set aside. Once
// something draws it goes on where it would be had it run all along.
TEST_F(TweenTest, AnIdleEndlessTweenTakesUpItsTimeWhenSomethingDraws) {
  Transform& t = Make("Pulse");
  Tweens::Scale(t, Vec3(2.0f), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // Had it been moving, the scale would be at 1.75 by now, on its way back from 2.
  Frames(10);  // 1.25 s with nobody drawing
  EXPECT_EQ(t.localScale(), Vec3(1.0f)) << "nothing moved while nobody drew";
  // Counts as drawing until the test ends, so both frames below move the tween.
  test::DrawnScope drawn;
  // The time spent idle is counted in: 2 - 0.375 = 1.625. Going on from where it was set aside
  // would give a value near 1.
  Frames(1);  // 1.375 s: the way back of the second loop, 0.375 into it
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.625f)));
  Frames(1);
  EXPECT_TRUE(Near(t.localScale(), Vec3(1.5f)));
}

}  // namespace
}  // namespace lumora::test
