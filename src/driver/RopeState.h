#pragma once

#include <nlohmann/json.hpp>

#include "driver/StateKeys.h"

namespace lumora {

// The current map's rotor and output reel, as state keys of the driver.
void AddRopeState(nlohmann::ordered_json& state, const StateKeys& want);

}  // namespace lumora
