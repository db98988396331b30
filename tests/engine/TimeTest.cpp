/*
 * Drives scenes with known frame lengths and checks what the engine clock reports: fixed steps of
 * 0.02 s, time scaling, the cap on long frames, bad input and the time since a load. A probe
 * component copies the clock's values from inside Update and FixedUpdate, since they differ there,
 * and the tests compare those copies with the static Time calls read after the tick.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "engine/EngineTestKit.h"

namespace lumora {
namespace {

using test::EngineTest;

// Notes what Time says from inside the hooks.
class TimeReader final : public Component {
 public:
  void Update() override {
    updateDelta = Time::deltaTime();
    updateInFixed = Time::inFixedStep();
  }
  void FixedUpdate() override {
    ++steps;
    fixedDelta = Time::deltaTime();
    fixedTimes.push_back(Time::time());
    fixedInFixed = Time::inFixedStep();
  }
  int steps = 0;
  // The start values here and in the flags below are ones a correct run never leaves behind, so a
  // hook that was not called fails the test.
  float updateDelta = -1, fixedDelta = -1;
  bool updateInFixed = true, fixedInFixed = false;
  std::vector<double> fixedTimes;
};

class TimeTest : public EngineTest {
 protected:
  TimeReader& reader = Make("reader").AddComponent<TimeReader>();
};

struct RateCase {
  int fps;
  int seconds;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RateCase& c, std::ostream* out) {
  *out << c.fps << " fps for " << c.seconds << " s";
}

class FixedStepRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FixedStepRateTest, FiftyStepsEverySecondAtAnyFrameRate) {
  const auto [fps, seconds] = GetParam();
  Scene scene;
  auto& reader = scene.CreateObject("r").AddComponent<TimeReader>();
  const double perFrame = 50.0 / fps;
  // At 60 fps perFrame is 0.83, so each frame may run 0 or 1 steps; at 30 fps it is 1.67, so 1 or
  // 2. This catches steps that bunch up even when the total comes out right.
  for (int i = 0; i < fps * seconds; ++i) {
    const int before = reader.steps;
    scene.Tick(1.0 / fps);
    const int steps = reader.steps - before;
    ASSERT_GE(steps, static_cast<int>(std::floor(perFrame))) << "frame " << i;
    ASSERT_LE(steps, static_cast<int>(std::ceil(perFrame))) << "frame " << i;
  }
  // The total is exact: 600 s at 60 fps is 36000 frames and must give 30000 steps, so rounding
  // that piles up to one step shows here.
  EXPECT_EQ(reader.steps, 50 * seconds);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedStepRateTest,
                         ::testing::Values(RateCase{60, 1}, RateCase{60, 60}, RateCase{60, 600},
                                           RateCase{30, 60}, RateCase{50, 60}, RateCase{120, 60},
                                           RateCase{144, 10}),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores,
                           // hence "60fps600s".
                           return std::to_string(info.param.fps) + "fps" +
                                  std::to_string(info.param.seconds) + "s";
                         });

TEST_F(TimeTest, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
  Frames(3);
  EXPECT_FLOAT_EQ(reader.updateDelta, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(reader.fixedDelta, 0.02f);
  EXPECT_FALSE(reader.updateInFixed);
  EXPECT_TRUE(reader.fixedInFixed);
  EXPECT_FALSE(Time::inFixedStep());
  // Three frames reach 0.05 s, so the steps for 0.02 and 0.04 have run and the one for 0.06 has
  // not. Inside a step time() reads that step's own moment, not the frame's.
  ASSERT_EQ(reader.fixedTimes.size(), 2u);
  EXPECT_NEAR(reader.fixedTimes[0], 0.02, 1e-12);
  EXPECT_NEAR(reader.fixedTimes[1], 0.04, 1e-12);
  EXPECT_NEAR(Time::time(), 0.05, 1e-12);
  EXPECT_EQ(Time::frameCount(), 3u);
}

TEST_F(TimeTest, TimeScaleSlowsOrStopsGameTimeButNotRealTime) {
  struct Case {
    float scale;
    double time;
    int steps;
  };
  for (const Case& k : {Case{1.0f, 1.0, 50}, Case{2.0f, 2.0, 100}, Case{0.5f, 0.5, 25}, Case{0.0f, 0.0, 0}}) {
    SCOPED_TRACE(k.scale);
    // The totals below are for one pass alone, so they rely on the clocks and the frame count
    // starting over with each new Scene.
    Scene s;
    auto& r = s.CreateObject("r").AddComponent<TimeReader>();
    Time::SetTimeScale(k.scale);
    for (int i = 0; i < 60; ++i) s.Tick(test::kFrame);
    EXPECT_NEAR(Time::time(), k.time, 1e-9);
    EXPECT_EQ(r.steps, k.steps);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(test::kFrame * k.scale));
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(test::kFrame));
    EXPECT_EQ(Time::frameCount(), 60u);
  }
}

TEST_F(TimeTest, ALongFrameIsClampedForGameTimeOnly) {
  scene.Tick(1.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(Time::kMaximumDeltaTime));
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-12);
  // The frame counts as 1/3 s, which holds 16.67 steps of 0.02 s; only the 16 whole ones run.
  EXPECT_EQ(reader.steps, 16);
}

TEST_F(TimeTest, BadFrameTimesAndScalesLeaveTimeFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A negative or non-finite frame adds no time and runs no step, yet still counts as a frame.
  for (double dt : {-1.0, nan, inf, -inf}) scene.Tick(dt);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::unscaledTime(), 0.0);
  EXPECT_EQ(reader.steps, 0);
  EXPECT_EQ(Time::frameCount(), 4u);

  Time::SetTimeScale(-3.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1.5f);
  // NaN keeps the scale set before it, while a negative scale becomes 0.
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::timeScale(), 1.5f);
  Time::SetTimeScale(std::numeric_limits<float>::infinity());
  Frames(10);
  EXPECT_TRUE(std::isfinite(Time::time()));
  EXPECT_TRUE(std::isfinite(Time::deltaTime()));
  Time::SetTimeScale(1.0f);
}

TEST_F(TimeTest, TimeSinceLevelLoadCountsFromTheLoad) {
  Frames(30);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-9);
  scene.ReloadAsync();
  // The requested load happens during this frame, so the count since the load is still zero after
  // it.
  Frames(1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-9);
  Frames(60);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0, 1e-9);
  EXPECT_NEAR(Time::time(), 31.0 / 60.0 + 1.0, 1e-9);
}

}  // namespace
}  // namespace lumora
