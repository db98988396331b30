#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SweepGrid.h"

namespace lumora {

// One finished (or failed) run as the parent sees it.
struct RunRecord {
  size_t point = 0;
  uint64_t seed = 0;
  std::filesystem::path dir;
  nlohmann::ordered_json report;  // run.json
  std::string error;              // empty when the run succeeded
  double cpuSeconds = 0;          // the child's, as the system counted it

  bool ok() const { return error.empty(); }
  std::optional<double> Milestone(const std::string& name) const;
};

// Median, min and max of one milestone over some runs; a run that never got there counts as later
// than every run that did.
struct MilestoneStats {
  int runs = 0;
  int reached = 0;
  std::optional<double> median, min, max;

  static MilestoneStats Of(const std::vector<std::optional<double>>& times);
  nlohmann::ordered_json ToJson() const;
  std::string Text() const;
};

// The summary across seeds and sweep points: one row per point, and one over every swept point.
class SimSummary {
 public:
  struct Row {
    std::string label;
    std::vector<MilestoneStats> cells;  // in column order
    // Medians over the row's runs at their end: money held, and what was paid for time away.
    std::optional<double> money, offline;
  };

  SimSummary(const std::vector<SweepPoint>& points, const std::vector<RunRecord>& runs);

  const std::vector<std::string>& Columns() const { return columns_; }
  const std::vector<Row>& Rows() const { return rows_; }
  std::string Table() const;
  std::string Html() const;
  std::string Csv() const;
  nlohmann::ordered_json ToJson() const;

 private:
  std::vector<std::string> columns_;
  std::vector<Row> rows_;
};

// 42s, 12m05s, 3h07m.
std::string FormatDuration(double seconds);

}  // namespace lumora
