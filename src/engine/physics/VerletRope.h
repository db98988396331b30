#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

class Transform;

// A small verlet rope hanging between two transforms, stepped at the fixed step. The strand is only
// ever looked at, so the fixed steps it is live for are counted (read off the clock's step count, with
// no call per step) and run when someone asks for the points: a game with no renderer (the driver, the
// simulator) pays nothing for it. Its rest length is the
// straight distance between the ends times `stretchingScale`: below 1 it is pulled taut, above 1 it
// sags. The ends sit on the two transforms' world positions at every step. Points are allocated once,
// when the rope first steps (or when the point count changes), never per step.
class VerletRope final : public Component {
 public:
  static constexpr int kMinPoints = 2;
  static constexpr int kMaxPoints = 256;

  Transform* startPoint = nullptr;
  Transform* endPoint = nullptr;
  float stretchingScale = 1.0f;
  int pointCount = 12;
  int iterations = 6;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float damping = 0.98f;  // share of velocity kept per step

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // World positions, start first; empty until the rope has both ends and has stepped once. Runs the fixed
  // steps counted since the last look (at most kMaxCatchUpSteps; a longer gap lays the rope straight).
  const std::vector<Vec3>& Points() const {
    if (PendingSteps() > 0) const_cast<VerletRope*>(this)->RunPendingSteps();
    return points_;
  }
  static constexpr int kMaxCatchUpSteps = 8;
  // Advances by one step of dt seconds (the fixed step when driven by the scene).
  void Step(float dt);
  // Lays the rope straight between its ends, at rest.
  void ResetToStraight();
  float RestLength() const;
  float CurrentLength() const;

 private:
  bool Prepare();
  float SafeScale();
  void Constrain(float segmentLength);
  void RunPendingSteps();
  // Steps counted while live and started since the last look, at most one past kMaxCatchUpSteps.
  int PendingSteps() const;

  std::vector<Vec3> points_;
  std::vector<Vec3> previous_;
  uint64_t countedFrom_ = 0;  // the clock's step count when this live span (or the last look) began
  int heldSteps_ = 0;         // counted in earlier live spans
  bool counting_ = false;
  bool begun_ = false;  // Start has run: a later enable counts again
  bool warnedScale_ = false;
  bool warnedEnds_ = false;
};

}  // namespace lumora
