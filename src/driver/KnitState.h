#pragma once

#include <nlohmann/json.hpp>

namespace lumora {

// The knitting mode, as the state key "knit" of the driver.
void AddKnitState(nlohmann::ordered_json& state);

}  // namespace lumora
