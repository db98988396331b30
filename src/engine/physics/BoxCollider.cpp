#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace lumora {

// Slabs in the box's own space: the affine map keeps the ray's parameter, so a hit at local t is t world
// units along the unit world ray.
bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mat4 toWorld = transform().localToWorldMatrix();
  const float det = glm::determinant(toWorld);
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;  // flattened to nothing
  const Mat4 toLocal = glm::inverse(toWorld);
  const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f));
  const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 lo = center - half, hi = center + half;
  float enter = -INFINITY, exit = INFINITY;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i];
    float t1 = (hi[i] - o[i]) / d[i];
    float s = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t1);
  }
  if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
  Vec3 localNormal(0.0f);
  localNormal[axis] = sign;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  hit.normal = glm::normalize(Vec3(glm::transpose(toLocal) * Vec4(localNormal, 0.0f)));
  hit.collider = const_cast<BoxCollider*>(this);
  hit.transform = &transform();
  return true;
}

}  // namespace lumora
