#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/StateKeys.h"

#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

// How many recorded sounds and haptic pulses the driver has already reported: the number of the next one.
struct HudReportMarks {
  uint64_t sounds = 0;
  uint64_t pulses = 0;
};

// The HUD's part of the driver state: `upgrades`, `tutorial`, `popup`, and the `sounds` and `haptics`
// played since the last report (which moves the marks on). A null record leaves its key out: a client
// that plays its sounds without keeping them has nothing to report.
void AddHudState(nlohmann::ordered_json& state, const RecentRecords<AudioPlay>* sounds,
                 const RecentRecords<HapticPulse>* pulses, HudReportMarks& marks, const StateKeys& want);

}  // namespace lumora
