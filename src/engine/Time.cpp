/*
 * Turns each measured frame time into scaled game time and a number of fixed steps, held in static
 * state. BeginFrame runs first in a frame. BeginFixedStep and EndFixedStep then bracket each step,
 * and between them time() and deltaTime() answer from the fixed clock.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace lumora {

void Time::Reset() {
  time_ = fixedTime_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = accumulator_ = levelLoadTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  fixedStepCount_ = 0;
  inFixedStep_ = false;
}

void Time::SetTimeScale(float scale) {
  if (std::isnan(scale)) {
    Log::Error("time scale NaN refused; it stays " + std::to_string(timeScale_));
    return;
  }
  timeScale_ = std::clamp(scale, 0.0f, kMaximumTimeScale);
}

int Time::BeginFrame(double realDelta) {
  if (!std::isfinite(realDelta)) {
    Log::Error("frame time " + std::to_string(realDelta) + " counted as 0 s");
    realDelta = 0.0;
  }
  realDelta = std::max(0.0, realDelta);
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // The cap comes before the scale: from an empty accumulator, a 2 s stall at scale 2 gives 0.667
  // s, so 33 steps with about 0.007 s carried over.
  deltaTime_ = std::min(realDelta, kMaximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
  accumulator_ += deltaTime_;
  // A small tolerance keeps 1/60 s frames from losing a step to rounding every few seconds.
  constexpr double kTolerance = 1e-9;
  int steps = 0;
  while (accumulator_ + kTolerance >= kFixedDeltaTime) {
    accumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  // The tolerance can let the last step overdraw by up to 1e-9 s.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
  ++fixedStepCount_;
}

void Time::EndFixedStep() {
  inFixedStep_ = false;
}

}  // namespace lumora
