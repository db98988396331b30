#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/headless/PlatformServices.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebShareSheet.h"

namespace lumora {

// Every service of the browser client: the window client's test advertisements, the phone's motor (and
// the window client's nudge of the picture), OpenAL sound and the phone's share sheet; analytics, remote
// values and the social SDK are the shared headless ones.
class WebPlatform final : public PlatformServices {
 public:
  struct Options {
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    bool soundOutput = true;
    std::function<double()> realTime;  // empty: real seconds from construction
  };

  explicit WebPlatform(Options options);
  ~WebPlatform();

  DesktopAdvertisingWrapper& Ads() { return ads_; }
  WebHaptics& Haptics() { return haptics_; }
  WebAudioDevice& Audio() { return audio_; }
  WebShareSheet& Share() { return share_; }

 private:
  DesktopAdvertisingWrapper ads_;
  WebHaptics haptics_;
  WebAudioDevice audio_;
  WebShareSheet share_;
};

}  // namespace lumora
