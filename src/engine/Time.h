#pragma once

#include <cstdint>

namespace lumora {

// The one place that decides game time and real time. The scene's tick writes it; everything reads it.
// Inside a fixed step, deltaTime() is the fixed step, as components expect.
class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame longer than this (a stall, a debugger) counts as this much game time, so the fixed steps
  // cannot spiral.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
  static constexpr float kMaximumTimeScale = 100.0f;

  static float deltaTime() { return static_cast<float>(inFixedStep_ ? kFixedDeltaTime * 1.0 : deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup() { return unscaledTime_; }
  static double timeSinceLevelLoad() { return time() - levelLoadTime_; }
  static float timeScale() { return timeScale_; }
  // Clamped to 0..kMaximumTimeScale; NaN is refused with a log line.
  static void SetTimeScale(float scale);
  static uint64_t frameCount() { return frameCount_; }
  // Fixed steps begun since the clock was reset.
  static uint64_t fixedStepCount() { return fixedStepCount_; }
  static bool inFixedStep() { return inFixedStep_; }

 private:
  friend class Scene;
  static void Reset();
  // Advances to the next frame and returns how many fixed steps it holds.
  static int BeginFrame(double realDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void MarkLevelLoaded() { levelLoadTime_ = time_; }

  static inline double time_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double deltaTime_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double unscaledDeltaTime_ = 0.0;
  static inline double accumulator_ = 0.0;
  static inline double levelLoadTime_ = 0.0;
  static inline float timeScale_ = 1.0f;
  static inline uint64_t frameCount_ = 0;
  static inline uint64_t fixedStepCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace lumora
