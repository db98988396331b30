#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// A small line-and-marker chart written as SVG text, readable in any browser. Linear x; linear or
// logarithmic y. Points that a log scale cannot show (zero or below) break the line.
class SvgChart {
 public:
  struct Point {
    double x = 0, y = 0;
    // A range drawn as a whisker through the point (min and max across runs).
    std::optional<std::pair<double, double>> range;
  };
  struct Series {
    std::string name;
    std::vector<Point> points;
    bool line = true;
    bool markers = false;
    bool hollow = false;
    // Another series' colour (its index), for points that belong with it; such a series has no legend.
    int colourOf = -1;
  };

  std::string title;
  std::string xLabel;
  std::string yLabel;
  bool logY = false;
  std::function<std::string(double)> formatX;
  std::function<std::string(double)> formatY;
  std::string subtitle;  // a line under the title
  std::string note;      // a line under the chart, e.g. what was never reached
  // Where y labels go; empty: decades on a log scale, round steps on a linear one.
  std::vector<double> yTicks;

  void Add(Series series) { series_.push_back(std::move(series)); }
  bool Empty() const;
  std::string Render() const;
  bool Write(const std::filesystem::path& file) const;

  static std::string Escape(std::string_view text);

 private:
  struct Frame;
  std::vector<Series> series_;
};

}  // namespace lumora
