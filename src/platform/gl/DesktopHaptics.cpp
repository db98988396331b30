/*
 * Passes pulses to a recorder and turns the latest one into a brief sideways shake of the picture.
 */
#include "platform/gl/DesktopHaptics.h"

#include <cmath>

namespace lumora {

DesktopHaptics::DesktopHaptics(std::function<double()> realTime)
    : realTime_(std::move(realTime)), recorder_(realTime_) {}

void DesktopHaptics::Play(HapticPreset preset) {
  recorder_.Play(preset);
}

Vec2 DesktopHaptics::NudgeOffset(double now) const {
  const auto& pulses = recorder_.Pulses();
  if (pulses.empty()) return {0.0f, 0.0f};
  const HapticPulse& last = pulses.back();
  const double age = now - last.time;
  if (age < 0.0 || age >= kNudgeSeconds) return {0.0f, 0.0f};
  const float reach = last.preset == HapticPreset::RigidImpact ? kRigidPixels : kLightPixels;
  // Two quick swings that die away: felt more than seen.
  const float swing = static_cast<float>(std::sin(age / kNudgeSeconds * 4.0 * 3.14159265358979));
  const float fade = static_cast<float>(1.0 - age / kNudgeSeconds);
  // Rounded to whole pixels: an eighth of the way through a rigid pulse the swing is 1 and the
  // fade 0.875, so 2 * 0.875 = 1.75 becomes 2.
  return {std::round(reach * swing * fade), 0.0f};
}

}  // namespace lumora
