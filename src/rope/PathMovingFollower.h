#pragma once

#include "engine/Component.h"
#include "engine/path/BezierPath.h"

namespace lumora {

class BezierPath;
class Transform;

// A decoration that travels along a path, 0.05 units per degree the rotor turns, looping at the end.
class PathMovingFollower final : public Component {
 public:
  static constexpr float kDistancePerDegree = 0.05f;

  Transform* Mtransform = nullptr;
  BezierPath* Path = nullptr;
  // Forward when >= 0, backward otherwise.
  float Direction = 1.0f;
  float Offset = 0.0f;
  float DistanceTravelled = 0.0f;

  void Start() override;
  void OnDestroy() override;
  void Move(float amount);

 private:
  void OnPathChanged() {}

  int pathSubscription_ = 0;
  BezierPath::Cursor pathCursor_;
};

}  // namespace lumora
