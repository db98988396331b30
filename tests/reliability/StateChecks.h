#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::test {

// What every state the driver reports must hold, whatever was pressed: finite, non-negative wallet and
// levels, a known game state, and no more reels than active slots once the state reports them.
std::vector<std::string> StateProblems(const nlohmann::ordered_json& state);

// The stored preferences a state shows, by key, as numbers (booleans 1/0): the wallet, the map and the
// current map's levels. These are what a kill must never take back.
std::map<std::string, double> StoredValuesOf(const nlohmann::ordered_json& state);
// The value the game reads for `key` when the store lacks it.
double DefaultOfStoredValue(const std::string& key);

// Prints one line of figures ("[ figures ] name: a=1 b=2") and records them on the running test.
void ReportFigures(const std::string& name, const std::vector<std::pair<std::string, double>>& figures);

}  // namespace lumora::test
