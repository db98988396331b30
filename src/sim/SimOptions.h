#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Bot.h"
#include "sim/SweepGrid.h"

namespace lumora {

// Everything one invocation of the simulator was asked to do.
struct SimOptions {
  std::optional<std::filesystem::path> remoteConfig;
  double hours = 1.0;
  BotSettings bot;
  int seeds = 1;
  std::vector<std::string> sweeps;
  std::filesystem::path out = "out/sim";
  int jobs = 0;  // 0: the available cores
  double stepSeconds = 0.5;
  // The bot leaves for `awayMinutes` after every `sessionMinutes` of play (0: it never leaves).
  double awayMinutes = 0;
  double sessionMinutes = 0;
  double sampleSeconds = 0;  // 0: chosen from the length of the run
  bool keepData = false;
  bool trace = false;
  bool includeBase = true;
  bool help = false;
  // --plan DIR: lay the runs out in DIR and write DIR/jobs.txt, one self-contained command a run, for
  // GNU parallel, xargs -P or a job array to run anywhere; --collect DIR: the report from DIR's runs.
  bool planOnly = false;
  std::filesystem::path collect;

  // The hidden single-run mode the parent starts each child in.
  bool runOne = false;
  std::filesystem::path runDir;
  uint64_t seed = 1;
};

struct ParsedOptions {
  SimOptions options;
  std::vector<std::string> errors;
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsage();

// The base values and the grid, checked in full before anything runs.
struct SimPlan {
  nlohmann::ordered_json base = nlohmann::ordered_json::object();
  std::vector<SweepAxis> axes;
  std::vector<SweepPoint> points;
  std::vector<ConfigError> errors;
};

// Reads the base remote configuration (every key known, every value of its key's kind) and the sweeps.
SimPlan PlanSimulation(const SimOptions& options);
std::vector<ConfigError> CheckRemoteValues(const nlohmann::ordered_json& values);

}  // namespace lumora
