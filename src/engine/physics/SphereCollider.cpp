/*
 * Solves the ray against a world-space sphere as a quadratic in distance, which relies on the
 * ray's direction having unit length.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace lumora {

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Vec3 c = transform().TransformPoint(center);
  const Vec3 s = glm::abs(transform().lossyScale());
  const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
  // Written negated so that a NaN radius is refused along with a zero one.
  if (!(r > 0.0f)) return false;
  const Vec3 oc = ray.origin - c;
  const float b = glm::dot(oc, ray.direction);
  const float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0.0f) return false;  // starts inside
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The smaller root is the entry point: a centre 5 ahead with radius 1 gives b = -5, cc = 24,
  // disc = 1 and t = 4.
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = (hit.point - c) / r;
  hit.collider = const_cast<SphereCollider*>(this);
  hit.transform = &transform();
  return true;
}

}  // namespace lumora
