#pragma once

#include "engine/physics/Ray.h"

namespace lumora {

class Scene;

struct Physics {
  // The nearest hit of `ray` on an enabled collider of an active object within maxDistance. `hit` may be
  // nullptr when only the answer is wanted. Allocates nothing.
  static bool Raycast(Scene& scene, const Ray& ray, float maxDistance, RaycastHit* hit);
};

}  // namespace lumora
