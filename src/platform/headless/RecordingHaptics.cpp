#include "platform/headless/RecordingHaptics.h"

namespace lumora {

RecordingHaptics::RecordingHaptics(std::function<double()> realTime) : realTime_(std::move(realTime)) {
  // Room for an hour of pulses, so recording them does not allocate in steady play.
  pulses_.reserve(8192);
}

void RecordingHaptics::Play(HapticPreset preset) {
  pulses_.push_back(HapticPulse{preset, realTime_ ? realTime_() : 0.0});
}

}  // namespace lumora
