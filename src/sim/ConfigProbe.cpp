/*
 * Swaps the caller's remote configuration into the process-wide services while a short-lived
 * component reads it, then puts back both saved pointers.
 */
#include "sim/ConfigProbe.h"

#include "engine/services/Services.h"

namespace lumora {

void ProbeConfig(RemoteConfig& remote, const std::function<void(const GameConfigManager&)>& read) {
  Services& services = Services::Current();
  RemoteConfig* const previous = services.remoteConfig;
  GameConfigManager* const previousInstance = GameConfigManager::Instance;
  services.remoteConfig = &remote;
  {
    GameConfigManager probe;
    probe.Initialize();
    read(probe);
    probe.OnDestroy();
  }
  // Restored after the probe's teardown, so whatever that leaves here is overwritten.
  GameConfigManager::Instance = previousInstance;
  services.remoteConfig = previous;
}

}  // namespace lumora
