#pragma once

#include <functional>
#include <vector>

#include "engine/services/PresentationServices.h"
#include "platform/gl/DesktopHaptics.h"

namespace lumora {

// The phone's motor through the browser: each pulse of the game's trains is one short vibration, the
// rigid preset a little longer. Pulses are also recorded and nudge the picture, as on the desktop, where a
// browser has no motor. The game asks only while vibration is switched on.
class WebHaptics final : public HapticsService {
 public:
  static constexpr int kLightMilliseconds = 15;
  static constexpr int kRigidMilliseconds = 30;

  explicit WebHaptics(std::function<double()> realTime) : picture_(std::move(realTime)) {}

  void Play(HapticPreset preset) override;
  const RecentRecords<HapticPulse>& Pulses() const { return picture_.Pulses(); }
  DesktopHaptics& Picture() { return picture_; }

 private:
  DesktopHaptics picture_;
};

}  // namespace lumora
