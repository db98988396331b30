/*
 * Builds a chart as one SVG string and can put it in a file. Render goes over the series twice:
 * the first pass finds the extent of the values that can be shown and sets up a Frame from it, the
 * second draws through that Frame, so the scale is settled before anything is placed. Grid, tick
 * labels, border and captions come in between, and later elements paint over earlier ones. On a
 * log scale the Frame keeps its y bounds as exponents, while its methods take plain data values.
 */
#include "sim/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lumora {
namespace {

constexpr double kWidth = 960, kHeight = 540;
// The margins leave a plot area 620 wide and 414 high; the broad right one holds the legend.
constexpr double kLeft = 90, kRight = 250, kTop = 56, kBottom = 70;
// Picked by index modulo the table size, so series 10 gets the colour of series 0 again.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                    "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f"};

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

std::string Short(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// Ticks at 1, 2 or 5 times a power of ten, about six of them.
std::vector<double> LinearTicks(double lo, double hi) {
  std::vector<double> ticks;
  const double span = hi - lo;
  // Written as a negation so that a NaN span also ends here; log10 below needs a positive number.
  if (!(span > 0)) return {lo};
  const double raw = span / 6;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // The first multiple that reaches the raw step wins: a span of 48 gives raw 8 and power 1, so 1,
  // 2 and 5 fall short and the step is 10.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  // The small allowance keeps a last tick that repeated adding has pushed just past hi.
  for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step) ticks.push_back(t);
  return ticks;
}

}  // namespace

// Maps data to pixels. y0 and y1 are in the units Y() returns, so exponents on a log scale, and Py
// must be given the plain value because it applies Y() itself. Both spans have to be above zero,
// which Render ensures. Py subtracts because SVG's y grows downwards.
struct SvgChart::Frame {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool logY = false;
  double Y(double v) const { return logY ? std::log10(v) : v; }
  double Px(double x) const { return kLeft + (x - x0) / (x1 - x0) * (kWidth - kLeft - kRight); }
  double Py(double y) const {
    return kHeight - kBottom - (Y(y) - y0) / (y1 - y0) * (kHeight - kTop - kBottom);
  }
  // Ask this before Y() or Py(): on a log scale zero and negative values have no finite position.
  bool Shows(double y) const { return std::isfinite(y) && (!logY || y > 0); }
};

// Works character by character, so the ampersand of an entity just written is not escaped again.
std::string SvgChart::Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Counts stored points, including those a log scale would leave out.
bool SvgChart::Empty() const {
  for (const Series& s : series_)
    if (!s.points.empty()) return false;
  return true;
}

std::string SvgChart::Render() const {
  Frame f;
  f.logY = logY;
  bool any = false;
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  for (const Series& s : series_)
    for (const Point& p : s.points) {
      // Whisker ends stretch the axis too, so a wide range stays inside the plot.
      std::vector<double> ys = {p.y};
      if (p.range) ys.insert(ys.end(), {p.range->first, p.range->second});
      for (double y : ys) {
        if (!f.Shows(y)) continue;
        // The first value that can be shown replaces the 0 to 1 defaults, which would otherwise
        // stretch the axis; they remain only when nothing can be shown.
        if (!any) {
          xmin = xmax = p.x;
          ymin = ymax = f.Y(y);
          any = true;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, f.Y(y));
        ymax = std::max(ymax, f.Y(y));
      }
    }
  // Widens to whole decades: values from 30 to 4000 have exponents 1.48 to 3.60 and give an axis
  // from 1 to 4, that is 10 to 10000. If every value is 100, the top moves to 3 so the span is not
  // zero.
  if (logY) {
    ymin = std::floor(ymin);
    ymax = std::max(ymin + 1, std::ceil(ymax));
  } else {
    // Positive data starts at zero, flat data at zero gets a span of 1, and the top gains 5%
    // headroom.
    ymin = std::min(0.0, ymin);
    if (ymax <= ymin) ymax = ymin + 1;
    ymax += (ymax - ymin) * 0.05;
  }
  // A single x, say 7, becomes 6.5 to 7.5 so that Px does not divide by zero.
  if (xmax <= xmin) {
    xmin -= 0.5;
    xmax += 0.5;
  }
  const double pad = (xmax - xmin) * 0.03;
  f.x0 = xmin - pad;
  f.x1 = xmax + pad;
  f.y0 = ymin;
  f.y1 = ymax;

  auto fx = formatX ? formatX : Short;
  auto fy = formatY ? formatY : Short;
  std::ostringstream o;
  o << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << kWidth << "\" height=\"" << kHeight
    << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  o << R"(<rect width="100%" height="100%" fill="white"/>)" << '\n';
  o << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">" << Escape(title)
    << "</text>\n";
  if (!subtitle.empty())
    o << "<text x=\"" << kWidth / 2 << "\" y=\"44\" text-anchor=\"middle\" fill=\"#555\">" << Escape(subtitle)
      << "</text>\n";
  const double plotBottom = kHeight - kBottom, plotRight = kWidth - kRight;
  // Grid and y ticks.
  std::vector<double> yticks;
  if (!yTicks.empty()) {
    // The caller's ticks are plain values but are compared in axis units; those outside the axis
    // are dropped.
    for (double t : yTicks)
      if (f.Shows(t) && f.Y(t) >= ymin - 1e-9 && f.Y(t) <= ymax + 1e-9) yticks.push_back(t);
  } else if (logY) {
    // Steps through exponents, then turns each back into a plain value because Py takes the
    // logarithm again.
    for (double e = ymin; e <= ymax + 1e-9; e += 1) yticks.push_back(std::pow(10.0, e));
  } else {
    yticks = LinearTicks(ymin, ymax);
  }
  for (double t : yticks) {
    const double py = f.Py(t);
    o << "<line x1=\"" << kLeft << "\" x2=\"" << plotRight << "\" y1=\"" << Num(py) << "\" y2=\"" << Num(py)
      << R"(" stroke="#ddd"/>)"
      << "<text x=\"" << kLeft - 6 << "\" y=\"" << Num(py + 4) << "\" text-anchor=\"end\">" << Escape(fy(t))
      << "</text>\n";
  }
  for (double t : LinearTicks(xmin, xmax)) {
    const double px = f.Px(t);
    o << "<line x1=\"" << Num(px) << "\" x2=\"" << Num(px) << "\" y1=\"" << kTop << "\" y2=\"" << plotBottom
      << R"(" stroke="#eee"/>)"
      << "<text x=\"" << Num(px) << "\" y=\"" << plotBottom + 18 << "\" text-anchor=\"middle\">"
      << Escape(fx(t)) << "</text>\n";
  }
  o << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotRight - kLeft << "\" height=\""
    << plotBottom - kTop << R"(" fill="none" stroke="#333"/>)" << '\n';
  o << "<text x=\"" << (kLeft + plotRight) / 2 << "\" y=\"" << kHeight - 30 << "\" text-anchor=\"middle\">"
    << Escape(xLabel) << "</text>\n";
  o << "<text transform=\"translate(22 " << (kTop + plotBottom) / 2
    << ") rotate(-90)\" text-anchor=\"middle\">" << Escape(yLabel) << "</text>\n";
  if (!note.empty())
    o << "<text x=\"" << kLeft << "\" y=\"" << kHeight - 10 << "\" fill=\"#555\">" << Escape(note)
      << "</text>\n";

  int legendRow = 0;
  for (size_t i = 0; i < series_.size(); ++i) {
    const Series& s = series_[i];
    // A series that borrows a colour still uses up its own index, so the next one skips a palette
    // entry.
    const size_t hue = s.colourOf >= 0 ? static_cast<size_t>(s.colourOf) : i;
    const std::string colour = kColours[hue % std::size(kColours)];
    if (s.line) {
      std::string path;
      bool pen = false;
      // After a point that cannot be shown, the path starts again with a move, leaving a gap
      // instead of a line across it.
      for (const Point& p : s.points) {
        if (!f.Shows(p.y)) {
          pen = false;
          continue;
        }
        path += (pen ? " L" : " M") + Num(f.Px(p.x)) + ' ' + Num(f.Py(p.y));
        pen = true;
      }
      if (!path.empty())
        o << "<path d=\"" << path << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.8\"/>\n";
    }
    for (const Point& p : s.points) {
      // The whisker needs both ends but not the point's own y. It is drawn before the marker, so a
      // hollow marker's white fill covers it.
      if (p.range && f.Shows(p.range->first) && f.Shows(p.range->second)) {
        const double px = f.Px(p.x);
        o << "<line x1=\"" << Num(px) << "\" x2=\"" << Num(px) << "\" y1=\"" << Num(f.Py(p.range->first))
          << "\" y2=\"" << Num(f.Py(p.range->second)) << "\" stroke=\"" << colour
          << "\" stroke-width=\"1.2\"/>\n";
      }
      if (s.markers && f.Shows(p.y))
        o << "<circle cx=\"" << Num(f.Px(p.x)) << "\" cy=\"" << Num(f.Py(p.y)) << "\" r=\"4\" fill=\""
          << (s.hollow ? "white" : colour) << "\" stroke=\"" << colour << "\" stroke-width=\"1.5\"/>\n";
    }
    // Counting legend rows apart from series leaves no holes: entries sit at y 70, 90, 110
    // whichever series are skipped.
    if (s.colourOf >= 0) continue;
    const double ly = kTop + 14 + 20 * static_cast<double>(legendRow++);
    o << "<line x1=\"" << plotRight + 14 << "\" x2=\"" << plotRight + 38 << "\" y1=\"" << Num(ly)
      << "\" y2=\"" << Num(ly) << "\" stroke=\"" << colour << "\" stroke-width=\"3\"/>"
      << "<text x=\"" << plotRight + 44 << "\" y=\"" << Num(ly + 4) << "\">" << Escape(s.name) << "</text>\n";
  }
  o << "</svg>\n";
  return o.str();
}

bool SvgChart::Write(const std::filesystem::path& file) const {
  // Binary mode keeps the newlines as written. If the file cannot be opened, the stream stays
  // failed and the result is false.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Render();
  return static_cast<bool>(out);
}

}  // namespace lumora
