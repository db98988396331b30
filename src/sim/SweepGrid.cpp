/*
 * Turns range texts into lists of values and those lists into the points of a grid. ParseAxis
 * handles one text at a time, CheckTogether looks at the finished axes as a set, and Expand builds
 * the combinations. Expand checks neither size nor repeated keys, so CheckTogether has to come
 * first. Values and labels both go through FormatValue, so a label shows the number the point
 * carries.
 */
#include "sim/SweepGrid.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace lumora {
namespace {

constexpr size_t kMaxAxisValues = 1000;

// Accepts a text only if the whole of it is a number: "1.5x" and an empty text give nothing.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // Infinity lets ParseAxis report a number such as 1e999 as not finite rather than as not a
  // number.
  if (ec == std::errc::result_out_of_range) return HUGE_VAL;
  if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Keeps empty parts, so "1::2" gives three and an empty text gives one. The parts are views into
// the caller's text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool Whole(double v) {
  return std::trunc(v) == v && v >= -2147483648.0 && v <= 2147483647.0;
}

// Returns the first problem found. The order matters: the count below divides by a step known to
// be above zero, and FROM not above TO makes it at least 1.
std::optional<std::string> RangeProblem(const SweepAxis& axis) {
  if (!(axis.step > 0)) return "STEP must be above 0";
  if (axis.from > axis.to) return "FROM is above TO";
  if (axis.kind == RemoteKind::Bool && (axis.from < 0 || axis.to > 1 || !Whole(axis.from) || !Whole(axis.to)))
    return "is a boolean key: it sweeps 0 (false) and 1 (true), as 0:1:1";
  if (axis.kind == RemoteKind::Int && !(Whole(axis.from) && Whole(axis.to) && Whole(axis.step)))
    return "is an integer key: FROM, TO and STEP must be whole numbers in the 32-bit range";
  if (axis.kind == RemoteKind::Float && (std::fabs(axis.from) > FLT_MAX || std::fabs(axis.to) > FLT_MAX))
    return "FROM or TO is outside the float range";
  // Division can land just under a whole number: 0.3 / 0.1 comes out slightly below 3, and without
  // the 1e-9 the range 0:0.3:0.1 would lose its last value. The count stays a double until it has
  // passed the limit, so a huge one is never cast.
  const double count = std::floor((axis.to - axis.from) / axis.step + 1e-9) + 1;
  if (count > static_cast<double>(kMaxAxisValues))
    return "gives " + SweepGrid::FormatValue(count) + " values; at most " + std::to_string(kMaxAxisValues);
  return std::nullopt;
}

}  // namespace

std::optional<SweepAxis> SweepGrid::ParseAxis(std::string_view text, ConfigError& error) {
  const size_t eq = text.find('=');
  // Set before the first check, so every failure below names the key; without an equals sign it is
  // the whole text.
  error.key = std::string(text.substr(0, eq == std::string_view::npos ? text.size() : eq));
  if (eq == std::string_view::npos || eq == 0) {
    error.reason = "bad range syntax, expected KEY=FROM:TO:STEP";
    return std::nullopt;
  }
  const RemoteKey* key = RemoteKeys::Find(error.key);
  if (!key) {
    error.reason = "unknown key";
    return std::nullopt;
  }
  if (key->kind == RemoteKind::String) {
    error.reason = "is a string key; only number and boolean keys can be swept";
    return std::nullopt;
  }
  const std::vector<std::string_view> parts = Split(text.substr(eq + 1), ':');
  if (parts.size() != 3) {
    error.reason = "bad range syntax, expected KEY=FROM:TO:STEP";
    return std::nullopt;
  }
  SweepAxis axis;
  axis.key = key->name;
  axis.kind = key->kind;
  double* const fields[] = {&axis.from, &axis.to, &axis.step};
  static const char* const kNames[] = {"FROM", "TO", "STEP"};
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<double> v = Number(parts[i]);
    if (!v) {
      error.reason =
          "bad range syntax: " + std::string(kNames[i]) + " '" + std::string(parts[i]) + "' is not a number";
      return std::nullopt;
    }
    // The parser reads words such as "inf" and "nan" as numbers, so they are stopped here.
    if (!std::isfinite(*v)) {
      error.reason = std::string(kNames[i]) + " is not finite";
      return std::nullopt;
    }
    *fields[i] = *v;
  }
  if (auto problem = RangeProblem(axis)) {
    error.reason = *problem;
    return std::nullopt;
  }
  // Must match the formula in RangeProblem, which has capped it. TO is included only when a step
  // lands on it: 1:10:4 gives 1, 5 and 9.
  const size_t count = static_cast<size_t>(std::floor((axis.to - axis.from) / axis.step + 1e-9)) + 1;
  for (size_t i = 0; i < count; ++i) {
    // Multiplying instead of adding up keeps rounding errors from growing along the axis.
    const double v = axis.from + static_cast<double>(i) * axis.step;
    // Steps like 0.1 are not exact in binary; the printed value is what the designer typed.
    axis.values.push_back(std::stod(FormatValue(v)));
  }
  return axis;
}

// Each axis needs at least one value, as ParseAxis provides, because the values are indexed
// unchecked.
std::vector<SweepPoint> SweepGrid::Expand(const std::vector<SweepAxis>& axes) {
  std::vector<SweepPoint> points;
  if (axes.empty()) return points;
  std::vector<size_t> at(axes.size(), 0);
  for (;;) {
    SweepPoint point;
    for (size_t a = 0; a < axes.size(); ++a) {
      const double v = axes[a].values[at[a]];
      point.values.emplace_back(axes[a].key, v);
      if (!point.label.empty()) point.label += ",";
      point.label += axes[a].key + "=" + FormatValue(v);
    }
    points.push_back(std::move(point));
    // Counts like an odometer: the last axis moves first, and one that runs out returns to 0 and
    // carries to its left. Axes of 2 and 3 values give 00, 01, 02, 10, 11, 12; the carry out of
    // the first axis ends the loop.
    size_t a = axes.size();
    while (a > 0) {
      --a;
      if (++at[a] < axes[a].values.size()) break;
      at[a] = 0;
      if (a == 0) return points;
    }
  }
}

std::vector<ConfigError> SweepGrid::CheckTogether(const std::vector<SweepAxis>& axes) {
  std::vector<ConfigError> errors;
  std::set<std::string> seen;
  // A double, because many long axes could overflow an integer product. It is 0 without axes, so
  // front() below is reached only when there is one.
  double size = axes.empty() ? 0 : 1;
  for (const SweepAxis& axis : axes) {
    if (!seen.insert(axis.key).second) errors.push_back({axis.key, "is swept twice"});
    size *= static_cast<double>(axis.values.size());
  }
  if (size > static_cast<double>(kMaxPoints))
    errors.push_back({axes.front().key, "the grid has " + FormatValue(size) + " points; at most " +
                                            std::to_string(kMaxPoints)});
  return errors;
}

std::string SweepGrid::FormatValue(double value) {
  char buffer[32];
  // Ten significant digits drop binary noise, so 0.30000000000000004 prints as 0.3, and still show
  // every 32-bit integer in full.
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

}  // namespace lumora
