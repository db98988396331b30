/*
 * A box in its transform's local space that rays can be tested against.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace lumora {

class BoxCollider final : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace lumora
