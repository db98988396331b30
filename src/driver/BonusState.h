#pragma once

#include <nlohmann/json.hpp>

#include "driver/StateKeys.h"

namespace lumora {

class Scene;

// The bonuses' part of the driver state: `bonuses`, `offer`, `sell5x`, `gift` and `rank`.
void AddBonusState(nlohmann::ordered_json& state, Scene& scene, const StateKeys& want);

}  // namespace lumora
