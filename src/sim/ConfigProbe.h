#pragma once

#include <functional>

#include "engine/services/RemoteConfig.h"
#include "frame/GameConfigManager.h"

namespace lumora {

// Reads the configuration exactly as the game does at start-up, outside any scene: a configuration
// component is initialised against `remote` and handed to `read`, then torn down. Must not run while a
// game is live in this process (the component briefly owns the configuration's instance slot).
void ProbeConfig(RemoteConfig& remote, const std::function<void(const GameConfigManager&)>& read);

}  // namespace lumora
