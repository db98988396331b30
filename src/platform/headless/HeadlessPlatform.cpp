#include "platform/headless/HeadlessPlatform.h"

namespace lumora {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path dataFolder,
                                   std::optional<std::filesystem::path> remoteConfigOverride, uint64_t seed,
                                   std::function<double()> realTime)
    : PlatformServices(std::move(dataFolder), remoteConfigOverride, std::move(realTime)),
      ads_(seed, Settings().adUnavailableShare),
      haptics_(Clock()),
      share_(DataFolder()) {
  SetDevices({&ads_, &haptics_, &audio_, &share_});
}

// The devices go before the shared set does, so the published services go first.
HeadlessPlatform::~HeadlessPlatform() {
  Uninstall();
}

}  // namespace lumora
