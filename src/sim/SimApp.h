#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimOptions.h"

namespace lumora {

// lumora-sim's whole program: answers the exit status (0 all runs fine, 1 a run failed, 2 bad options or
// configuration, reported before anything ran).
int SimMain(int argc, char** argv);

// The remote configuration of one point: the base values with the point's swept values over them.
nlohmann::ordered_json PointConfig(const nlohmann::ordered_json& base, const SweepPoint& point);

}  // namespace lumora
