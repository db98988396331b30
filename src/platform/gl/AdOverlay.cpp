#include "platform/gl/AdOverlay.h"

#include <cmath>

namespace lumora {

void AdOverlay::Open(std::string_view placement) {
  placement_ = placement;
  elapsed_ = 0.0;
  open_ = true;
  pressed_ = Target::None;
}

void AdOverlay::Advance(double realSeconds) {
  if (!open_ || !std::isfinite(realSeconds) || realSeconds <= 0.0) return;
  elapsed_ += realSeconds;
}

int AdOverlay::SecondsLeft() const {
  if (!open_ || elapsed_ >= kCountdownSeconds) return 0;
  return static_cast<int>(std::ceil(kCountdownSeconds - elapsed_));
}

// In the safe area's top corners: the overlay covers the whole screen, its buttons keep clear of a notch.
Rect AdOverlay::SkipRect() {
  const Rect safe = Canvas::SafeRect();
  return {safe.x + 40.0f, safe.y + safe.height - 200.0f, 260.0f, 110.0f};
}

Rect AdOverlay::CloseRect() {
  const Rect safe = Canvas::SafeRect();
  return {safe.x + safe.width - 170.0f, safe.y + safe.height - 210.0f, 130.0f, 130.0f};
}

// Once the reward is earned only closing is offered: an advertisement watched to the end always grants,
// so nothing may throw the reward away.
AdOverlay::Target AdOverlay::TargetAt(Vec2 p) const {
  if (CanClose()) return CloseRect().Contains(p) ? Target::Close : Target::None;
  return SkipRect().Contains(p) ? Target::Skip : Target::None;
}

void AdOverlay::PointerDown(Vec2 canvasPoint) {
  pressed_ = open_ ? TargetAt(canvasPoint) : Target::None;
}

std::optional<RewardedResult> AdOverlay::PointerUp(Vec2 canvasPoint) {
  const Target pressed = pressed_;
  pressed_ = Target::None;
  if (!open_ || pressed == Target::None || TargetAt(canvasPoint) != pressed) return std::nullopt;
  open_ = false;
  return pressed == Target::Close ? RewardedResult::Finished : RewardedResult::Skipped;
}

}  // namespace lumora
