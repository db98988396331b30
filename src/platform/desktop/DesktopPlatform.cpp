#include "platform/desktop/DesktopPlatform.h"

namespace lumora {

DesktopPlatform::DesktopPlatform(Options options)
    : PlatformServices(std::move(options.dataFolder), options.remoteConfig, std::move(options.realTime)),
      ads_(options.seed, Settings().adUnavailableShare),
      haptics_(Clock()),
      audio_(options.soundOutput),
      share_(DataFolder(), Clock()) {
  SetDevices({&ads_, &haptics_, &audio_, &share_});
}

// The devices go before the shared set does, so the published services go first.
DesktopPlatform::~DesktopPlatform() {
  Uninstall();
}

}  // namespace lumora
