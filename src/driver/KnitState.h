#pragma once

#include <nlohmann/json.hpp>

#include "driver/StateKeys.h"

namespace lumora {

// The knitting mode, as the state key "knit" of the driver.
void AddKnitState(nlohmann::ordered_json& state, const StateKeys& want);

}  // namespace lumora
