#pragma once

#include "engine/physics/Collider.h"

namespace lumora {

// The radius scales with the largest axis of the object's world scale, so the shape stays a sphere.
class SphereCollider final : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace lumora
