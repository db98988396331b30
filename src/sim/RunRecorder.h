#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/Bot.h"
#include "sim/GameView.h"

namespace lumora {

// What one run leaves behind while it plays: the time series, the purchases, and the measure of what
// the game earns per second.
class RunRecorder {
 public:
  explicit RunRecorder(const std::filesystem::path& folder);

  bool ok() const { return series_.good() && purchases_.good(); }
  // Every decision: notes purchases (a level that went up since the last look) and earnings.
  void Observe(double time, const GameView& view, const Bot& bot);
  // A row of the time series.
  void Sample(double time, const GameView& view);

  // Money, the rolls' value and everything spent: what the game has paid out so far.
  double Earned() const { return earned_; }
  // Over the last stretch of play.
  double EarnedPerSecond() const;
  int Purchases() const { return purchaseCount_; }
  double Spent() const { return spent_; }

  static constexpr double kEarningsWindowSeconds = 30;

 private:
  void NotePurchases(double time, const GameView& view, const Bot& bot);

  std::ofstream series_;
  std::ofstream purchases_;
  bool seen_ = false;
  GameView last_;
  double spent_ = 0;
  double earned_ = 0;
  int purchaseCount_ = 0;
  std::deque<std::pair<double, double>> window_;
};

// Numbers as CSV and JSON text: short, exact enough, always the same for the same value.
std::string FormatNumber(double value);

}  // namespace lumora
