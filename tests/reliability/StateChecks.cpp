/*
 * Turns the driver's JSON state into things a test can compare: a list of broken rules, the stored
 * preferences that state stands for, and the value to expect for a key the store lacks. The
 * functions keep nothing between calls and leave the state they are given unchanged. Level keys
 * are built for the state's current map, so a comparison has to use the same map as the state it
 * came from.
 */
#include "reliability/StateChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "persistence/PrefUtility.h"

namespace lumora::test {
namespace {

using Json = nlohmann::ordered_json;

// A missing map counts as 0 and a negative one is raised to 0, so a bad map number still gives a
// usable key.
std::string PerMap(std::string_view key, const Json& state) {
  const int map = state.value("map", 0);
  return PrefUtility::PrefixToMap(key, map < 0 ? 0 : map);
}

// A count the state gives as a number or as a list of entries; -1 when it gives neither.
double CountOf(const Json& value) {
  if (value.is_array()) return static_cast<double>(value.size());
  if (value.is_number()) return value.get<double>();
  return -1;
}

}  // namespace

std::vector<std::string> StateProblems(const Json& state) {
  std::vector<std::string> problems;
  // Returns at once, since the lookups by key below need an object.
  if (!state.is_object()) return {"the state is not an object"};
  const std::string gameState = state.value("gameState", "");
  if (gameState != "GAME" && gameState != "MENU")
    problems.push_back("gameState is " + state.value("gameState", Json()).dump());
  for (const char* key : {"money", "rope", "totalRope", "addLevel", "mergeLevel", "incomeLevel"}) {
    if (!state.contains(key) || !state[key].is_number()) {
      problems.push_back(std::string(key) + " is missing or not a number");
      continue;
    }
    // NaN compares false with everything, so v < 0 alone would let it pass; isfinite catches it
    // and the infinities.
    const double v = state[key].get<double>();
    if (!std::isfinite(v) || v < 0) problems.push_back(std::string(key) + " is " + state[key].dump());
  }
  if (state.contains("reels") && state.contains("slots")) {
    const double reels = CountOf(state["reels"]);
    const double slots = CountOf(state["slots"]);
    // An empty list counts 0 and is fine; only the -1 of CountOf lands here. With slots unreadable
    // and 2 reels, the next check reports as well, because 2 > -1.
    if (reels < 0 || slots < 0) problems.push_back("reels or slots are of an unknown form");
    if (reels > slots)
      problems.push_back(std::to_string(static_cast<int>(reels)) + " reels on " +
                         std::to_string(static_cast<int>(slots)) + " active slots");
  }
  return problems;
}

std::map<std::string, double> StoredValuesOf(const Json& state) {
  std::map<std::string, double> values;
  values[std::string(PrefUtility::PREF_MONEY)] = state.value("money", 0.0);
  values[std::string(PrefUtility::PREF_ROPE)] = state.value("rope", 0.0);
  values[std::string(PrefUtility::PREF_TOTAL_ROPE)] = state.value("totalRope", 0.0);
  values[std::string(PrefUtility::PREF_SOUND)] = state.value("sound", true) ? 1 : 0;
  values[std::string(PrefUtility::PREF_CURRENT_ROPE_SYSTEM)] = state.value("map", 0);
  values[PerMap(PrefUtility::PREF_ADD_ROPE_LEVEL, state)] = state.value("addLevel", 0);
  values[PerMap(PrefUtility::PREF_MERGE_LEVEL, state)] = state.value("mergeLevel", 0);
  values[PerMap(PrefUtility::PREF_INCOME_UPGRADE_LEVEL, state)] = state.value("incomeLevel", 0);
  return values;
}

double DefaultOfStoredValue(const std::string& key) {
  if (key == PrefUtility::PREF_MONEY) return 15;
  if (key == PrefUtility::PREF_SOUND) return 1;
  return 0;
}

void ReportFigures(const std::string& name, const std::vector<std::pair<std::string, double>>& figures) {
  std::string line = "[ figures  ] " + name + ":";
  for (const auto& [key, value] : figures) {
    // Six significant digits: 1234567 is both printed and recorded as 1.23457e+06.
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    line += " " + key + "=" + text;
    ::testing::Test::RecordProperty(key, text);
  }
  std::cout << line << std::endl;
}

}  // namespace lumora::test
