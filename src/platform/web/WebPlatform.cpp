#include "platform/web/WebPlatform.h"

namespace lumora {

// The page has no command line, so remote values always come from the data folder.
WebPlatform::WebPlatform(Options options)
    : PlatformServices(std::move(options.dataFolder), std::nullopt, std::move(options.realTime)),
      ads_(options.seed, Settings().adUnavailableShare),
      haptics_(Clock()),
      audio_(options.soundOutput),
      share_(DataFolder(), Clock()) {
  SetDevices({&ads_, &haptics_, &audio_, &share_});
}

// The devices go before the shared set does, so the published services go first.
WebPlatform::~WebPlatform() {
  Uninstall();
}

}  // namespace lumora
