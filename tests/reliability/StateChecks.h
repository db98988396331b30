#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::testing {

// Sanitized builds run the game several times slower; long loops size themselves down there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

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

}  // namespace lumora::testing
