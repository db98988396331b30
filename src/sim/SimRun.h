#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/Bot.h"

namespace lumora {

// One simulation: a bot plays a fresh game for a stretch of game time.
struct RunSettings {
  // series.csv, purchases.csv and run.json are written here; the game's data folder is data/ below it.
  std::filesystem::path runDir;
  std::optional<std::filesystem::path> remoteConfig;
  uint64_t seed = 1;
  BotSettings bot;
  double hours = 1;
  double stepSeconds = 0.5;
  // Every `sessionMinutes` of play the player leaves for `awayMinutes` (0: plays on without a break).
  double awayMinutes = 0;
  double sessionMinutes = 0;
  double sampleSeconds = 5;
  bool keepData = false;
  // Every command and its answer in trace.log, for seeing why a bot did what it did.
  bool trace = false;
};

// What run.json holds; `error` is set when the run could not be made.
nlohmann::ordered_json RunSimulation(const RunSettings& settings);

// The series sample period that keeps a run's CSV to about a thousand rows.
double DefaultSamplePeriod(double hours);

}  // namespace lumora
