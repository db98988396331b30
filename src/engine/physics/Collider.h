#pragma once

#include "engine/Component.h"
#include "engine/physics/Ray.h"

namespace lumora {

// Something a ray can hit. Shapes live in the local space of their transform, rotation and scale
// included. A ray that starts inside a shape does not hit it.
class Collider : public Component {
 public:
  // The entry point of `ray` within maxDistance, filled into `hit` (collider and transform included).
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

}  // namespace lumora
