#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

namespace lumora {

class HeadlessPlatform;

// How many recorded sounds and haptic pulses the driver has already reported.
struct HudReportMarks {
  size_t sounds = 0;
  size_t pulses = 0;
};

// The HUD's part of the driver state: `upgrades`, `tutorial`, `popup`, and the `sounds` and `haptics`
// played since the last report (which moves the marks on).
void AddHudState(nlohmann::ordered_json& state, HeadlessPlatform& platform, HudReportMarks& marks);
// Only what is on the screen (`upgrades`, `tutorial`, `popup`): clients without recorded sounds use this.
void AddScreenState(nlohmann::ordered_json& state);

}  // namespace lumora
