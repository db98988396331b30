#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

class Transform;

// Turns the view pivot while a finger drags: vertical drags tilt it, horizontal ones (when allowed) turn
// it, each within its range.
class CameraTouchControl final : public Component {
 public:
  static constexpr float kDegreesPerPixelSecond = 10.0f;
  static constexpr float kMinYaw = 55.0f;
  static constexpr float kMaxYaw = 125.0f;
  static constexpr float kMinTilt = 70.0f;
  static constexpr float kMaxTilt = 105.0f;

  void Update() override;
  void OnDisable() override;

  // The finger moved by `delta` pixels; the pivot turns on the next frame, once per frame.
  void OnPointerMoved(Vec2 delta);
  // The mouse variant: a press stores the pointer, a held button turns by the motion since then.
  void OnMouse(bool held, Vec2 position);
  // One turn by a pointer delta over `frameTime` seconds, clamped into the ranges.
  void Turn(Vec2 delta, float frameTime);

  Transform* Rotator = nullptr;
  Vec3 lastPosition{0.0f};
  bool Horizontal = false;
  bool Vertical = true;

 private:
  Vec2 pendingDelta_{0.0f};
  bool moved_ = false;
  bool mouseHeld_ = false;
};

}  // namespace lumora
