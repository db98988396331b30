#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RemoteKeys.h"

namespace lumora {

// A configuration problem found before any run starts: the key it concerns and why.
struct ConfigError {
  std::string key;
  std::string reason;
};

// One swept key: FROM, FROM + STEP, ... up to TO.
struct SweepAxis {
  std::string key;
  RemoteKind kind = RemoteKind::Float;
  double from = 0, to = 0, step = 0;
  std::vector<double> values;
};

// One point of the grid: a value for every axis, and a short label for files and tables.
struct SweepPoint {
  std::string label;
  std::vector<std::pair<std::string, double>> values;
  // The base configuration alone, compared against the swept points.
  bool isBase = false;
};

class SweepGrid {
 public:
  static constexpr size_t kMaxPoints = 10000;

  // Parses "KEY=FROM:TO:STEP"; on failure fills `error` and answers nothing.
  static std::optional<SweepAxis> ParseAxis(std::string_view text, ConfigError& error);
  // Every combination of the axes' values, the first axis varying slowest. No axes: no points.
  static std::vector<SweepPoint> Expand(const std::vector<SweepAxis>& axes);
  // Problems of a set of axes together (a key swept twice, a grid too large).
  static std::vector<ConfigError> CheckTogether(const std::vector<SweepAxis>& axes);

  static std::string FormatValue(double value);
};

}  // namespace lumora
