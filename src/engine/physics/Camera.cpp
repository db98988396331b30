/*
 * Finds a scene's live camera and converts between world space and screen pixels. The projection
 * matrix, rays and point conversions share HalfExtents and lensShift, so for the same aspect they
 * agree on where a pixel lies. Cameras join the scene's uiTables when attached and leave on
 * destruction, and Main looks there first.
 */
#include "engine/physics/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace lumora {
namespace {

constexpr float kMinClip = 1e-4f;

// Depth first, an object before its children; an inactive object rules out its whole subtree.
Camera* FindIn(const GameObject& object, bool mainOnly) {
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& c : object.components())
    if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->isActiveAndEnabled())
      if (!mainOnly || camera->isMain) return camera;
  for (const auto& child : object.children())
    if (Camera* camera = FindIn(*child, mainOnly)) return camera;
  return nullptr;
}

}  // namespace

void Camera::OnAttached() {
  scene().uiTables().AddCamera(*this);
}

Camera::~Camera() {
  // A camera that was never attached is in no table, so there is nothing to remove.
  if (attached()) scene().uiTables().RemoveCamera(*this);
}

Camera* Camera::Main(const Scene& scene) {
  // The first pass takes only cameras marked main; the second accepts any live one.
  for (bool mainOnly : {true, false}) {
    // A scene has a few cameras: when one alone is live it is the one a walk in scene order would find,
    // and only a tie between several takes that walk.
    Camera* live = nullptr;
    int count = 0;
    for (Component* c : scene.uiTables().Cameras()) {
      auto* camera = static_cast<Camera*>(c);
      if (!camera->isActiveAndEnabled() || (mainOnly && !camera->isMain)) continue;
      live = camera;
      ++count;
    }
    if (count == 1) return live;
    if (count > 1)
      for (const auto& root : scene.roots())
        if (Camera* camera = FindIn(*root, mainOnly)) return camera;
  }
  return nullptr;
}

float Camera::AspectOf(Vec2 screenSize) {
  return screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

Vec2 Camera::HalfExtents(float screenAspect) const {
  // Written as a negated comparison so that NaN also falls back to 1.
  if (!(screenAspect > 0.0f) || !std::isfinite(screenAspect)) screenAspect = 1.0f;
  // The clamp keeps the half angle below 90 degrees, where the tangent blows up; 60 degrees gives
  // tan(30), about 0.577.
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  return {halfHeight * screenAspect, halfHeight};
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The flip follows the inverse pose: a point 5 units ahead has local z 5 and view z -5.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float screenAspect) const {
  const float n = std::max(kMinClip, nearClipPlane);
  // Keeps far beyond near when the fields are swapped or equal: near 0.3 with far 0.1 gives
  // 0.3001.
  const float f = std::max(n + kMinClip, farClipPlane);
  const Vec2 half = HalfExtents(screenAspect);
  // Screen edges at -1 and 1 lie at (edge - shift) half extents from the axis.
  const Vec2 low = (Vec2(-1.0f) - lensShift) * half;
  const Vec2 high = (Vec2(1.0f) - lensShift) * half;
  if (orthographic) return glm::ortho(low.x, high.x, low.y, high.y, n, f);
  // The frustum wants its edges on the near plane, so the extents at one unit are scaled by n.
  return glm::frustum(low.x * n, high.x * n, low.y * n, high.y * n, n, f);
}

Ray Camera::ScreenPointToRay(Vec2 screenPixel, Vec2 screenSize) const {
  const Vec2 half = HalfExtents(AspectOf(screenSize));
  const Vec2 size(std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y));
  // With lensShift.x 0.5 on a 1920 wide screen, pixel 1440 maps to 0, the view's axis.
  const Vec2 ndc = screenPixel / size * 2.0f - 1.0f - lensShift;
  const float n = std::max(kMinClip, nearClipPlane);
  const Transform& t = transform();
  const Quat q = t.rotation();
  if (orthographic) {
    const Vec3 local(ndc.x * half.x, ndc.y * half.y, n);
    return Ray(t.position() + q * local, q * Vec3(0.0f, 0.0f, 1.0f));
  }
  // Offset from the camera to the near plane, which also serves as the ray's direction.
  const Vec3 local = Vec3(ndc.x * half.x, ndc.y * half.y, 1.0f) * n;
  return Ray(t.position() + q * local, q * local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Vec2 half = HalfExtents(AspectOf(screenSize));
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float depth = orthographic ? 1.0f : local.z;
  if (std::abs(depth) < 1e-12f) return Vec3(NAN, NAN, local.z);  // in the camera's own plane: no pixel
  // A point behind a perspective camera still gets a pixel, mirrored about the axis; only its
  // negative z tells.
  const Vec2 ndc = Vec2(local.x / (depth * half.x), local.y / (depth * half.y)) + lensShift;
  return Vec3((ndc + 1.0f) * 0.5f * screenSize, local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const {
  const Vec2 half = HalfExtents(AspectOf(screenSize));
  const Vec2 size(std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y));
  const Vec2 ndc = Vec2(screen) / size * 2.0f - 1.0f - lensShift;
  // Orthographic extents don't grow with distance, so z moves the point only along forward.
  const float depth = orthographic ? 1.0f : screen.z;
  const Vec3 local(ndc.x * half.x * depth, ndc.y * half.y * depth, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

}  // namespace lumora
