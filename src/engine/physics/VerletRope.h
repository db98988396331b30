#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

class Transform;

// A small verlet rope hanging between two transforms, stepped every fixed step. Its rest length is the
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

  void FixedUpdate() override;

  // World positions, start first; empty until the rope has both ends and has stepped once.
  const std::vector<Vec3>& Points() const { return points_; }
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

  std::vector<Vec3> points_;
  std::vector<Vec3> previous_;
  bool warnedScale_ = false;
  bool warnedEnds_ = false;
};

}  // namespace lumora
