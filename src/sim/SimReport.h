#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/SimOptions.h"
#include "sim/SimSummary.h"

namespace lumora {

// The figures and the page a designer opens: SVG charts under DIR/charts and DIR/index.html.
struct ReportInput {
  const SimOptions& options;
  const SimPlan& plan;
  const std::vector<RunRecord>& runs;
  const SimSummary& summary;
  std::string commandLine;
  std::string performance;  // one line on the speed of the runs
};

// Writes the charts and the page; answers the chart files written, relative to the output folder.
std::vector<std::string> WriteReport(const ReportInput& input);

// "p00", "p01", ...: a point's name in file names.
std::string PointId(size_t index);

// A column of a run's series.csv by its header name; empty when the file or column is missing.
std::vector<double> ReadSeriesColumn(const std::filesystem::path& csv, const std::string& column);

}  // namespace lumora
