#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/headless/HeadlessAdvertisingWrapper.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessShareSheet.h"
#include "platform/headless/PlatformServices.h"
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

// Every service of a run with no device: scripted advertisements, recorded haptics, silent sound and
// shares written to the data folder over the shared set.
class HeadlessPlatform final : public PlatformServices {
 public:
  // Creates the data folder when missing. Remote values come from `remoteConfigOverride` when given,
  // otherwise from the data folder. An empty `realTime` counts real seconds from construction.
  HeadlessPlatform(std::filesystem::path dataFolder,
                   std::optional<std::filesystem::path> remoteConfigOverride, uint64_t seed,
                   std::function<double()> realTime);
  ~HeadlessPlatform();

  HeadlessAdvertisingWrapper& Ads() { return ads_; }
  RecordingHaptics& Haptics() { return haptics_; }
  HeadlessAudioDevice& Audio() { return audio_; }
  HeadlessShareSheet& Share() { return share_; }

 private:
  HeadlessAdvertisingWrapper ads_;
  RecordingHaptics haptics_;
  HeadlessAudioDevice audio_;
  HeadlessShareSheet share_;
};

}  // namespace lumora
