/*
 * Stamps each pulse with the supplied clock, or with 0.0 when that function is empty.
 */
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

RecordingHaptics::RecordingHaptics(std::function<double()> realTime) : realTime_(std::move(realTime)) {}

void RecordingHaptics::Play(HapticPreset preset) {
  pulses_.Push(HapticPulse{preset, realTime_ ? realTime_() : 0.0});
}

}  // namespace lumora
