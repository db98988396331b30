#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/services/PresentationServices.h"
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

// A desktop has no motor: pulses are recorded, and each one nudges the picture a pixel or two for a
// moment so the player still feels the beat. The game only asks while vibration is switched on.
class DesktopHaptics final : public HapticsService {
 public:
  static constexpr double kNudgeSeconds = 0.09;
  static constexpr float kLightPixels = 1.0f;
  static constexpr float kRigidPixels = 2.0f;

  explicit DesktopHaptics(std::function<double()> realTime);

  void Play(HapticPreset preset) override;
  const RecentRecords<HapticPulse>& Pulses() const { return recorder_.Pulses(); }
  // Offset of the whole picture in drawable pixels at real time `now`; zero when no pulse is recent.
  Vec2 NudgeOffset(double now) const;

 private:
  std::function<double()> realTime_;
  RecordingHaptics recorder_;
};

}  // namespace lumora
