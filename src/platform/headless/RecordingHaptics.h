#pragma once

#include <functional>
#include <vector>

#include "engine/RecentRecords.h"
#include "engine/services/PresentationServices.h"

namespace lumora {

struct HapticPulse {
  HapticPreset preset = HapticPreset::LightImpact;
  double time = 0.0;  // real time of the pulse
};

// Haptics with no motor: the newest kKeptPulses pulses are kept for the driver and tests.
class RecordingHaptics : public HapticsService {
 public:
  explicit RecordingHaptics(std::function<double()> realTime);

  void Play(HapticPreset preset) override;
  static constexpr size_t kKeptPulses = 8192;

  const RecentRecords<HapticPulse>& Pulses() const { return pulses_; }

 private:
  std::function<double()> realTime_;
  RecentRecords<HapticPulse> pulses_{kKeptPulses};
};

}  // namespace lumora
