/*
 * Condenses the runs of a sweep into one row per point and renders the rows as a text table, HTML,
 * CSV or JSON. The constructor does the gathering: it settles the milestone columns first, then
 * fills each row in that order, so cell c of a row belongs to column c in each renderer. Failed
 * runs stay in the milestone counts as not reached but add nothing to the money medians.
 */
#include "sim/SimSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "sim/Milestones.h"
#include "sim/RunRecorder.h"
#include "sim/SvgChart.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Always shown; the later maps only once some run reached them.
constexpr size_t kAlwaysShown = 5;

// No values give no median, which prints as "-" and cannot be mistaken for a real 0.
std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A failed run, or a report without a number under this key, gives nothing, so the median leaves
// it out instead of taking it as 0.
std::optional<double> FinalValue(const RunRecord& r, const char* key) {
  if (!r.ok()) return std::nullopt;
  auto f = r.report.find("final");
  if (f == r.report.end() || !f->is_object() || !f->contains(key) || !(*f)[key].is_number())
    return std::nullopt;
  return (*f)[key].get<double>();
}

std::string MoneyText(const std::optional<double>& v) {
  if (!v) return "-";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "$%.0f", *v);
  return buffer;
}

// The money columns after the milestones.
constexpr const char* kMoneyColumns[] = {"money", "offline $"};

// Only widens: longer text comes back whole and pushes the rest of its line to the right.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

// Empty when the run failed, the report lacks the name or its value is not a number;
// MilestoneStats::Of counts all three as not reached.
std::optional<double> RunRecord::Milestone(const std::string& name) const {
  if (!ok()) return std::nullopt;
  auto m = report.find("milestones");
  if (m == report.end() || !m->is_object()) return std::nullopt;
  auto it = m->find(name);
  if (it == m->end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// A missing time is taken as infinity, so it sorts last and still weighs on the median. Times 60,
// 90 and never give median 90, min 60, no max, and 2 reached of 3 runs. Dropping the missing time
// would give a median of 75 and flatter the point.
MilestoneStats MilestoneStats::Of(const std::vector<std::optional<double>>& times) {
  MilestoneStats s;
  s.runs = static_cast<int>(times.size());
  std::vector<double> sorted;
  for (const auto& t : times) {
    sorted.push_back(t.value_or(std::numeric_limits<double>::infinity()));
    if (t) ++s.reached;
  }
  if (sorted.empty()) return s;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // Infinity becomes an empty field here. An even count averages the middle pair, so a single
  // infinity in it leaves no median: 60 and never give a min of 60 only.
  if (std::isfinite(median)) s.median = median;
  if (std::isfinite(sorted.front())) s.min = sorted.front();
  if (std::isfinite(sorted.back())) s.max = sorted.back();
  return s;
}

Json MilestoneStats::ToJson() const {
  auto field = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
  return Json{{"median", field(median)},
              {"min", field(min)},
              {"max", field(max)},
              {"reached", reached},
              {"runs", runs}};
}

// Times 60, 90 and never read "1m30s [1m00s-never] 2/3". The count appears only when some run fell
// short, and a "-" in front means that too few runs got there for a median.
std::string MilestoneStats::Text() const {
  if (reached == 0) return "not reached";
  std::string text = median ? FormatDuration(*median) : "-";
  text += " [" + (min ? FormatDuration(*min) : "-") + "-" + (max ? FormatDuration(*max) : "never") + "]";
  if (reached < runs) text += " " + std::to_string(reached) + "/" + std::to_string(runs);
  return text;
}

// The bound 9.95 keeps "%.1f" from printing "10.0s": 9.96 goes on to the next branch as "10s". The
// later branches test the rounded value, so 59.6 reads "1m00s" and not "60s". From an hour up the
// seconds are cut, not rounded: 7199 reads "1h59m". The input must be finite, as lround has no
// meaningful result for infinity.
std::string FormatDuration(double seconds) {
  char buffer[32];
  const long s = std::lround(seconds);
  if (seconds < 9.95) {
    std::snprintf(buffer, sizeof buffer, "%.1fs", seconds);
  } else if (s < 60) {
    std::snprintf(buffer, sizeof buffer, "%lds", s);
  } else if (s < 3600) {
    std::snprintf(buffer, sizeof buffer, "%ldm%02lds", s / 60, s % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%ldh%02ldm", s / 3600, (s % 3600) / 60);
  }
  return buffer;
}

SimSummary::SimSummary(const std::vector<SweepPoint>& points, const std::vector<RunRecord>& runs) {
  const std::vector<std::string>& names = Milestones::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    const bool reachedSomewhere = std::any_of(
        runs.begin(), runs.end(), [&](const RunRecord& r) { return r.Milestone(names[i]).has_value(); });
    if (i < kAlwaysShown || reachedSomewhere) columns_.push_back(names[i]);
  }
  // Builds a row from the runs that `include` accepts. It reads columns_, so the columns must be
  // complete before the first call.
  auto rowOf = [&](std::string label, auto include) {
    Row row{std::move(label), {}, {}, {}};
    for (const std::string& column : columns_) {
      std::vector<std::optional<double>> times;
      for (const RunRecord& r : runs)
        if (include(r)) times.push_back(r.Milestone(column));
      row.cells.push_back(MilestoneStats::Of(times));
    }
    std::vector<double> money, offline;
    for (const RunRecord& r : runs) {
      if (!include(r)) continue;
      if (auto v = FinalValue(r, "money")) money.push_back(*v);
      if (auto v = FinalValue(r, "offlineEarned")) offline.push_back(*v);
    }
    row.money = Median(std::move(money));
    row.offline = Median(std::move(offline));
    return row;
  };
  size_t swept = 0;
  for (size_t p = 0; p < points.size(); ++p) {
    rows_.push_back(rowOf(points[p].label, [p](const RunRecord& r) { return r.point == p; }));
    if (!points[p].isBase) ++swept;
  }
  // With a single swept point this row would only repeat that point's own.
  if (swept > 1)
    rows_.push_back(
        rowOf("all swept points", [&points](const RunRecord& r) { return !points[r.point].isBase; }));
}

std::string SimSummary::Table() const {
  // Slot 0 is the label and slot c + 1 is milestone column c. Widths must cover both headers and
  // cells before the first line is printed; the money columns have a fixed 12 instead.
  std::vector<size_t> widths(columns_.size() + 1, 5);
  widths[0] = std::string("point").size();
  for (const Row& row : rows_) {
    widths[0] = std::max(widths[0], row.label.size());
    for (size_t c = 0; c < row.cells.size(); ++c)
      widths[c + 1] = std::max(widths[c + 1], row.cells[c].Text().size());
  }
  for (size_t c = 0; c < columns_.size(); ++c) widths[c + 1] = std::max(widths[c + 1], columns_[c].size());
  std::ostringstream o;
  o << Pad("point", widths[0]);
  for (size_t c = 0; c < columns_.size(); ++c) o << "  " << Pad(columns_[c], widths[c + 1]);
  for (const char* c : kMoneyColumns) o << "  " << Pad(c, 12);
  o << '\n';
  for (const Row& row : rows_) {
    o << Pad(row.label, widths[0]);
    for (size_t c = 0; c < row.cells.size(); ++c) o << "  " << Pad(row.cells[c].Text(), widths[c + 1]);
    o << "  " << Pad(MoneyText(row.money), 12) << "  " << Pad(MoneyText(row.offline), 12);
    o << '\n';
  }
  return o.str();
}

std::string SimSummary::Html() const {
  std::ostringstream o;
  o << "<table>\n<tr><th>point</th>";
  for (const std::string& c : columns_) o << "<th>" << SvgChart::Escape(c) << "</th>";
  for (const char* c : kMoneyColumns) o << "<th>" << SvgChart::Escape(c) << "</th>";
  o << "</tr>\n";
  for (const Row& row : rows_) {
    o << "<tr><td>" << SvgChart::Escape(row.label) << "</td>";
    for (const MilestoneStats& cell : row.cells) o << "<td>" << SvgChart::Escape(cell.Text()) << "</td>";
    // MoneyText yields no markup characters, so unlike the label it needs no escaping.
    o << "<td>" << MoneyText(row.money) << "</td><td>" << MoneyText(row.offline) << "</td>";
    o << "</tr>\n";
  }
  o << "</table>\n";
  return o.str();
}

std::string SimSummary::Csv() const {
  std::ostringstream o;
  o << "point,milestone,median_s,min_s,max_s,reached,runs\n";
  auto field = [](const std::optional<double>& v) { return v ? FormatNumber(*v) : std::string(); };
  // One line per point and milestone, with empty fields for missing times. The label is quoted so
  // that a comma in it does not split the column.
  for (const Row& row : rows_)
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const MilestoneStats& s = row.cells[c];
      o << '"' << row.label << "\"," << columns_[c] << ',' << field(s.median) << ',' << field(s.min) << ','
        << field(s.max) << ',' << s.reached << ',' << s.runs << '\n';
    }
  return o.str();
}

Json SimSummary::ToJson() const {
  Json rows = Json::array();
  for (const Row& row : rows_) {
    Json cells = Json::object();
    // Keyed by name in column order, which the ordered JSON type preserves; missing figures are
    // written as null, so each key is present in each row.
    for (size_t c = 0; c < row.cells.size(); ++c) cells[columns_[c]] = row.cells[c].ToJson();
    auto field = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
    rows.push_back(Json{{"point", row.label},
                        {"milestones", std::move(cells)},
                        {"money", field(row.money)},
                        {"offlineEarned", field(row.offline)}});
  }
  return rows;
}

}  // namespace lumora
