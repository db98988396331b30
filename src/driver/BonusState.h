#pragma once

#include <nlohmann/json.hpp>

namespace lumora {

class Scene;

// The bonuses' part of the driver state: `bonuses`, `offer`, `sell5x`, `gift` and `rank`.
void AddBonusState(nlohmann::ordered_json& state, Scene& scene);

}  // namespace lumora
