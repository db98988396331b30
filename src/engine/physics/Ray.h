#pragma once

#include "engine/Math.h"

namespace lumora {

class Collider;
class Transform;

// A half-line in world space; the direction is kept at unit length.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d)
      : origin(o), direction(glm::length(d) > 0.0f ? glm::normalize(d) : Vec3(0, 0, 1)) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
};

}  // namespace lumora
