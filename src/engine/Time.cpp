#include "engine/Time.h"

#include <algorithm>

namespace lumora {

void Time::Reset() {
  time_ = fixedTime_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = accumulator_ = levelLoadTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

int Time::BeginFrame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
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
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace lumora
