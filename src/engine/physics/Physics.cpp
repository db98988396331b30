/*
 * Walks the object tree depth first and keeps the closest hit found. The limit handed to each
 * collider shrinks to the best distance so far, so later colliders can only win by being nearer.
 * The caller's hit is written once, at the end, and only on success.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"

namespace lumora {
namespace {

void Visit(const GameObject& object, const Ray& ray, float& nearest, RaycastHit& best, bool& found) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || !collider->isActiveAndEnabled()) continue;
    RaycastHit hit;
    // A collider may accept a hit exactly at the limit; the strict comparison lets the first of
    // two equal hits stand.
    if (collider->Raycast(ray, nearest, hit) && (!found || hit.distance < best.distance)) {
      best = hit;
      nearest = hit.distance;
      found = true;
    }
  }
  for (const auto& child : object.children()) Visit(*child, ray, nearest, best, found);
}

}  // namespace

bool Physics::Raycast(Scene& scene, const Ray& ray, float maxDistance, RaycastHit* hit) {
  const bool finite = std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) &&
                      std::isfinite(ray.origin.z) && std::isfinite(ray.direction.x) &&
                      std::isfinite(ray.direction.y) && std::isfinite(ray.direction.z);
  // Infinity is accepted as an unlimited range. NaN is refused because range checks against it are
  // false and would limit nothing.
  if (!finite || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  float nearest = maxDistance;
  RaycastHit best;
  bool found = false;
  for (const auto& root : scene.roots()) Visit(*root, ray, nearest, best, found);
  if (found && hit) *hit = best;
  return found;
}

}  // namespace lumora
