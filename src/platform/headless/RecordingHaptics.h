#pragma once

#include <functional>
#include <vector>

#include "engine/services/PresentationServices.h"

namespace lumora {

struct HapticPulse {
  HapticPreset preset = HapticPreset::LightImpact;
  double time = 0.0;  // real time of the pulse
};

// Haptics with no motor: each pulse is kept for the driver and tests.
class RecordingHaptics : public HapticsService {
 public:
  explicit RecordingHaptics(std::function<double()> realTime);

  void Play(HapticPreset preset) override;
  const std::vector<HapticPulse>& Pulses() const { return pulses_; }

 private:
  std::function<double()> realTime_;
  std::vector<HapticPulse> pulses_;
};

}  // namespace lumora
