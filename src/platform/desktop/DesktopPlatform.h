#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/desktop/SdlAudioDevice.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"
#include "platform/gl/DesktopShareSheet.h"
#include "platform/headless/PlatformServices.h"

namespace lumora {

// Every service of the window client. The desktop has its own sound, advertisements, haptics and share
// notice; analytics, remote values and the social SDK are the shared headless ones, since a desktop has
// nothing better.
class DesktopPlatform final : public PlatformServices {
 public:
  struct Options {
    std::filesystem::path dataFolder;
    std::optional<std::filesystem::path> remoteConfig;
    uint64_t seed = 1;
    bool soundOutput = true;
    std::function<double()> realTime;  // empty: real seconds from construction
  };

  explicit DesktopPlatform(Options options);
  ~DesktopPlatform();

  DesktopAdvertisingWrapper& Ads() { return ads_; }
  DesktopHaptics& Haptics() { return haptics_; }
  SdlAudioDevice& Audio() { return audio_; }
  DesktopShareSheet& Share() { return share_; }

 private:
  DesktopAdvertisingWrapper ads_;
  DesktopHaptics haptics_;
  SdlAudioDevice audio_;
  DesktopShareSheet share_;
};

}  // namespace lumora
