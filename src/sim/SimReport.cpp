/*
 * Turns the recorded runs of a sweep into SVG charts and an index.html that shows them beside the
 * milestone table. WriteReport saves the charts first and hands Page only the names that were
 * written, so the page shows no chart that failed to save. Time curves are read back from each
 * run's series.csv, while milestone times come from the run records in memory. A run's `point`
 * indexes the plan's points, so runs and plan must belong together.
 */
#include "sim/SimReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "sim/Milestones.h"
#include "sim/RunRecorder.h"
#include "sim/SvgChart.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Splits on plain commas and knows no quotes. An empty cell in the middle is kept but one at the
// end is lost: "1,,3" gives three cells, "1,2," only two.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  return cells;
}

// Needs at least one value, since an empty list would be indexed out of range. An even count
// averages the middle pair: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median over seeds, sample by sample, of one column for one point.
std::vector<double> MedianColumn(const std::vector<RunRecord>& runs, size_t point,
                                 const std::string& column) {
  std::vector<std::vector<double>> columns;
  for (const RunRecord& r : runs)
    if (r.point == point && r.ok()) columns.push_back(ReadSeriesColumn(r.dir / "series.csv", column));
  if (columns.empty()) return {};
  // Cut to the shortest column so that each sample has a value from each seed. One run whose file
  // or column cannot be read makes n 0 and the whole result empty.
  size_t n = columns.front().size();
  for (const auto& c : columns) n = std::min(n, c.size());
  std::vector<double> out(n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<double> at;
    for (const auto& c : columns) at.push_back(c[i]);
    out[i] = Median(at);
  }
  return out;
}

// Answers runs.size() when the point has no successful run, so compare with that before indexing.
size_t FirstRunOf(const std::vector<RunRecord>& runs, size_t point) {
  for (size_t i = 0; i < runs.size(); ++i)
    if (runs[i].point == point && runs[i].ok()) return i;
  return runs.size();
}

// %g drops trailing zeros: 1500 reads "$1.5k" and 2000000 reads "$2m". A negative amount of any
// size falls to the last branch and gets no suffix.
std::string FormatMoney(double v) {
  char buffer[32];
  if (v >= 1e9) {
    std::snprintf(buffer, sizeof buffer, "$%gb", v / 1e9);
  } else if (v >= 1e6) {
    std::snprintf(buffer, sizeof buffer, "$%gm", v / 1e6);
  } else if (v >= 1e3) {
    std::snprintf(buffer, sizeof buffer, "$%gk", v / 1e3);
  } else {
    std::snprintf(buffer, sizeof buffer, "$%g", v);
  }
  return buffer;
}

SvgChart TimeChart(const ReportInput& in, const std::string& column, const std::string& title,
                   const std::string& yLabel) {
  // Exactly two hours is still drawn in minutes, 0 to 120. The axis label and the divisor both
  // follow this flag and must change together.
  const bool inHours = in.options.hours > 2;
  SvgChart chart;
  chart.title = title;
  chart.xLabel = inHours ? "game time (hours)" : "game time (minutes)";
  chart.yLabel = yLabel + " (log scale)";
  chart.logY = true;
  chart.formatY = FormatMoney;
  chart.note =
      "median over " + std::to_string(in.options.seeds) + " seed(s) per point; bot " + in.options.bot.Name();
  const double scale = inHours ? 3600.0 : 60.0;
  for (size_t p = 0; p < in.plan.points.size(); ++p) {
    const size_t first = FirstRunOf(in.runs, p);
    if (first == in.runs.size()) continue;
    // One run's times serve for the median of all seeds, which relies on their rows falling on the
    // same sample times.
    const std::vector<double> times = ReadSeriesColumn(in.runs[first].dir / "series.csv", "time_s");
    const std::vector<double> values = MedianColumn(in.runs, p, column);
    SvgChart::Series s{in.plan.points[p].label, {}, true, false, false};
    for (size_t i = 0; i < std::min(times.size(), values.size()); ++i)
      s.points.push_back({times[i] / scale, values[i], std::nullopt});
    chart.Add(std::move(s));
  }
  return chart;
}

// A key the point lacks answers 0, which looks like a swept 0; MilestoneChart rules out base
// points before it asks.
double AxisValue(const SweepPoint& point, const std::string& key) {
  for (const auto& [k, v] : point.values)
    if (k == key) return v;
  return 0;
}

// The base configuration's value of a swept key: the file's, else the game's default.
std::optional<double> BaseValue(const ReportInput& in, const std::string& key) {
  // A value that is not a number counts as absent and the default is tried. With neither,
  // MilestoneChart draws no base marks.
  if (auto it = in.plan.base.find(key); it != in.plan.base.end() && it->is_number()) return it->get<double>();
  if (const RemoteKey* k = RemoteKeys::Find(key); k && k->defaultValue.is_number())
    return k->defaultValue.get<double>();
  return std::nullopt;
}

// Callers check for a median first, so the fallback 0 is not plotted. The range needs both ends,
// and max is missing once any run fell short: 60, 90 and never give a point at 90 without a range.
SvgChart::Point StatsPoint(double x, const MilestoneStats& stats) {
  std::optional<std::pair<double, double>> range;
  if (stats.min && stats.max) range = std::make_pair(*stats.min, *stats.max);
  return {x, stats.median.value_or(0), range};
}

SvgChart MilestoneChart(const ReportInput& in, const SweepAxis& axis) {
  SvgChart chart;
  chart.title = "Time to each milestone by " + axis.key;
  chart.xLabel = axis.key;
  chart.yLabel = "game time (log scale)";
  chart.logY = true;
  chart.formatY = FormatDuration;
  chart.yTicks = {1, 10, 60, 300, 600, 1800, 3600, 3 * 3600, 10 * 3600, 24 * 3600, 100 * 3600};
  const std::optional<double> baseX = BaseValue(in, axis.key);
  std::vector<std::string> never;
  std::vector<SvgChart::Series> baseMarks;
  // Counts the lines added so far, which is the index the next one gets. Each base mark stores its
  // own milestone's index, so a milestone skipped for lack of points must not advance it.
  int shown = 0;
  for (const std::string& name : in.summary.Columns()) {
    SvgChart::Series s{name, {}, true, true, false, -1};
    for (double value : axis.values) {
      std::vector<std::optional<double>> times;
      for (const RunRecord& r : in.runs) {
        const SweepPoint& point = in.plan.points[r.point];
        // Pools the runs of all swept points that share this value, whatever their other axes
        // hold. The match is exact, so point and axis must hold the same double. A failed run adds
        // an empty time and counts as not reached.
        if (!point.isBase && AxisValue(point, axis.key) == value) times.push_back(r.Milestone(name));
      }
      const MilestoneStats stats = MilestoneStats::Of(times);
      if (stats.median) s.points.push_back(StatsPoint(value, stats));
    }
    if (s.points.empty()) {
      never.push_back(name);
      continue;
    }
    std::vector<std::optional<double>> baseTimes;
    for (const RunRecord& r : in.runs)
      if (in.plan.points[r.point].isBase) baseTimes.push_back(r.Milestone(name));
    const MilestoneStats base = MilestoneStats::Of(baseTimes);
    if (baseX && base.median)
      baseMarks.push_back({name + " (base)", {StatsPoint(*baseX, base)}, false, true, true, shown});
    chart.Add(std::move(s));
    ++shown;
  }
  // Marks go in after all the lines; adding them in between would shift the line indexes they
  // refer to.
  for (SvgChart::Series& mark : baseMarks) chart.Add(std::move(mark));
  if (!baseMarks.empty())
    chart.subtitle =
        "rings: the base configuration (" + axis.key + " " + SweepGrid::FormatValue(*baseX) + ")";
  std::string note = "median, whiskers min to max over seeds";
  if (!never.empty()) {
    note += "; never reached:";
    for (const std::string& n : never) note += " " + n;
  }
  chart.note = note;
  return chart;
}

// Chart names are relative to the folder index.html lies in, so they serve as links unchanged.
// Labels, errors and the command line go through Escape, or a "<" in them would be read as markup.
std::string Page(const ReportInput& in, const std::vector<std::string>& charts) {
  std::ostringstream o;
  o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Balance simulation</title>\n"
    << "<style>body{font-family:sans-serif;margin:24px}table{border-collapse:collapse}"
    << "td,th{border:1px solid #ccc;padding:4px 8px;text-align:left}img{max-width:100%;margin:12px 0}"
    << "code{background:#f4f4f4;padding:2px 4px}</style></head><body>\n";
  o << "<h1>Balance simulation</h1>\n<p><code>" << SvgChart::Escape(in.commandLine) << "</code></p>\n";
  o << "<p>Bot <b>" << SvgChart::Escape(in.options.bot.Name()) << "</b>";
  if (in.options.bot.tapsPerSecond > 0) o << " (" << in.options.bot.tapsPerSecond << " taps/s)";
  o << ", " << in.options.hours << " h of game time, " << in.options.seeds << " seed(s) per point, "
    << in.plan.points.size() << " point(s). " << SvgChart::Escape(in.performance) << "</p>\n";
  o << "<h2>Time to milestones</h2>\n<p>median [min-max] over seeds; k/n: reached in k of n runs.</p>\n"
    << in.summary.Html();
  o << "<h2>Charts</h2>\n";
  for (const std::string& c : charts)
    o << "<p><a href=\"" << c << "\"><img src=\"" << c << "\" alt=\"" << c << "\"></a></p>\n";
  o << "<h2>Runs</h2>\n<table><tr><th>point</th><th>seed</th><th>files</th><th>result</th></tr>\n";
  for (const RunRecord& r : in.runs) {
    // Relative to the page's own folder, so links to runs inside it still work after the folder is
    // moved.
    const std::string dir = fs::relative(r.dir, in.options.out).generic_string();
    o << "<tr><td>" << SvgChart::Escape(in.plan.points[r.point].label) << "</td><td>" << r.seed << "</td><td>"
      << "<a href=\"" << dir << "/series.csv\">series</a> <a href=\"" << dir
      << "/purchases.csv\">purchases</a> <a href=\"" << dir << "/run.json\">run</a> <a href=\"points/"
      << PointId(r.point) << ".json\">config</a></td><td>" << (r.ok() ? "ok" : SvgChart::Escape(r.error))
      << "</td></tr>\n";
  }
  o << "</table>\n</body></html>\n";
  return o.str();
}

}  // namespace

// Two digits are a minimum, not a limit: 7 gives "p07" and 123 gives "p123".
std::string PointId(size_t index) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "p%02zu", index);
  return buffer;
}

std::vector<double> ReadSeriesColumn(const fs::path& csv, const std::string& column) {
  std::ifstream in(csv);
  std::string line;
  if (!std::getline(in, line)) return {};
  const std::vector<std::string> header = Cells(line);
  const auto at = std::find(header.begin(), header.end(), column);
  if (at == header.end()) return {};
  const size_t index = static_cast<size_t>(at - header.begin());
  std::vector<double> values;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    // A row too short for the column ends the reading; skipping it instead would shift later
    // values against their times.
    if (index >= cells.size()) break;
    try {
      values.push_back(std::stod(cells[index]));
    } catch (const std::exception&) {
      // An empty or unreadable cell becomes 0 so that later samples keep their index.
      values.push_back(0);
    }
  }
  return values;
}

std::vector<std::string> WriteReport(const ReportInput& in) {
  const fs::path out = in.options.out;
  std::error_code ec;
  fs::create_directories(out / "charts", ec);
  std::vector<std::string> written;
  auto save = [&](const SvgChart& chart, const std::string& name) {
    if (chart.Empty()) return;
    const std::string file = "charts/" + name + ".svg";
    if (chart.Write(out / file)) written.push_back(file);
  };
  save(TimeChart(in, "money", "Money over time", "money"), "money");
  save(TimeChart(in, "income_per_s", "Income per second shown by the game", "income per second"), "income");
  save(TimeChart(in, "earned_per_s", "Money earned per second (rolls, money point, garments, gifts)",
                 "earned per second"),
       "earned");
  // One chart per swept key; a plan without axes gets the time charts only.
  for (const SweepAxis& axis : in.plan.axes) save(MilestoneChart(in, axis), "milestones_" + axis.key);
  std::ofstream(out / "index.html", std::ios::binary | std::ios::trunc) << Page(in, written);
  return written;
}

}  // namespace lumora
