/*
 * Collects pointer motion between frames and turns the pivot from the sum in Update. Mouse input
 * is first reduced to differences from lastPosition, then joins the other pointer motion in
 * OnPointerMoved, so both feed one pending delta.
 */
#include "presentation/CameraTouchControl.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace lumora {

void CameraTouchControl::Update() {
  if (!moved_) return;
  moved_ = false;
  const Vec2 delta = pendingDelta_;
  pendingDelta_ = Vec2(0.0f);
  Turn(delta, Time::deltaTime());
}

void CameraTouchControl::OnDisable() {
  moved_ = false;
  // Forgetting the held button makes the next press store a fresh position, so the view does not
  // jump by motion made while disabled.
  mouseHeld_ = false;
  pendingDelta_ = Vec2(0.0f);
}

void CameraTouchControl::OnPointerMoved(Vec2 delta) {
  if (!isActiveAndEnabled()) return;
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  pendingDelta_ += delta;
  moved_ = true;
}

void CameraTouchControl::OnMouse(bool held, Vec2 position) {
  if (!isActiveAndEnabled()) return;
  if (!held) {
    mouseHeld_ = false;
    return;
  }
  const Vec3 current(position.x, position.y, 0.0f);
  if (!mouseHeld_) {
    mouseHeld_ = true;
    lastPosition = current;
    return;
  }
  OnPointerMoved(Vec2(current.x - lastPosition.x, current.y - lastPosition.y));
  lastPosition = current;
}

void CameraTouchControl::Turn(Vec2 delta, float frameTime) {
  if (!Rotator) return;
  const Vec3 e = Rotator->localEulerAngles();
  const float dx = Horizontal ? delta.x : 0.0f;
  const float dy = Vertical ? delta.y : 0.0f;
  // A 50 pixel drag in a 0.02 s frame gives 50 * 0.02 * 10 = 10 degrees; yaw adds it, tilt
  // subtracts it.
  const float yaw = std::clamp(e.y + dx * frameTime * kDegreesPerPixelSecond, kMinYaw, kMaxYaw);
  const float tilt = std::clamp(e.z + dy * frameTime * -kDegreesPerPixelSecond, kMinTilt, kMaxTilt);
  Rotator->setLocalEulerAngles(Vec3(e.x, yaw, tilt));
}

}  // namespace lumora
