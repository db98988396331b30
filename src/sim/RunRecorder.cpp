/*
 * Turns successive game views into two CSV files and a running figure of what the game has paid
 * out. Observe compares each view with the one before it to find raised upgrade levels, and Sample
 * writes a row using the rate Observe's window has built up. Observe therefore has to run for that
 * rate to move.
 */
#include "sim/RunRecorder.h"

#include <cmath>
#include <cstdio>

namespace lumora {
namespace {

// Indexed like the level arrays in NotePurchases and like GameView's upgrades, so the order must
// stay the same in all three.
constexpr const char* kUpgradeNames[] = {"add reel", "merge", "income"};

std::string Levels(const std::vector<int>& reels) {
  std::string text;
  for (int level : reels) {
    if (!text.empty()) text += ' ';
    text += std::to_string(level);
  }
  return text;
}

}  // namespace

// Nine significant digits, so 1234567890 becomes "1.23456789e+09"; infinity and NaN become "0",
// which keeps the text a valid number.
std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

RunRecorder::RunRecorder(const std::filesystem::path& folder)
    : series_(folder / "series.csv", std::ios::binary | std::ios::trunc),
      purchases_(folder / "purchases.csv", std::ios::binary | std::ios::trunc) {
  series_ << "time_s,money,rope,total_rope,income_per_s,earned_per_s,add_level,merge_level,income_level,"
             "reels,max_reel_level,reel_levels,map,mode,rolls,rolls_value\n";
  purchases_ << "time_s,map,upgrade,level,price,via,money_before\n";
}

void RunRecorder::Observe(double time, const GameView& v, const Bot& bot) {
  if (!v.inGame) return;
  // Must come before the sum and before last_ is replaced: with 100 money and a purchase at 30,
  // money falls to 70, spent_ rises to 30 and the earnings stay at 100.
  NotePurchases(time, v, bot);
  earned_ = static_cast<double>(v.money) + static_cast<double>(v.rollsValue) + spent_;
  window_.emplace_back(time, earned_);
  while (window_.size() > 2 && window_.front().first < time - kEarningsWindowSeconds) window_.pop_front();
  last_ = v;
  seen_ = true;
}

void RunRecorder::NotePurchases(double time, const GameView& v, const Bot& bot) {
  // Levels belong to a map: a new map starts its own count.
  if (!seen_ || v.map != last_.map) return;
  const std::array<int, 3> before = {last_.addLevel, last_.mergeLevel, last_.incomeLevel};
  const std::array<int, 3> after = {v.addLevel, v.mergeLevel, v.incomeLevel};
  for (size_t i = 0; i < 3; ++i) {
    // A jump from level 2 to 4 gives two rows, 3 and 4; when the upgrade went for money, row 4 has
    // price 0.
    for (int level = before[i] + 1; level <= after[i]; ++level) {
      const std::string via(bot.Via(static_cast<int>(i)));
      // Only the first of a run of raises is bought; the rest come with the same advertisement.
      const bool paid = via == "money" && level == before[i] + 1;
      const double price = paid ? static_cast<double>(last_.upgrades[i].price) : 0.0;
      spent_ += price;
      ++purchaseCount_;
      purchases_ << FormatNumber(time) << ',' << v.map << ',' << kUpgradeNames[i] << ',' << level << ','
                 << FormatNumber(price) << ',' << via << ',' << FormatNumber(last_.money) << '\n';
    }
  }
}

double RunRecorder::EarnedPerSecond() const {
  if (window_.size() < 2) return 0;
  const double dt = window_.back().first - window_.front().first;
  // Two looks at the same moment would otherwise divide by zero.
  if (dt <= 0) return 0;
  return std::max(0.0, (window_.back().second - window_.front().second) / dt);
}

void RunRecorder::Sample(double time, const GameView& shown) {
  // While a map loads nothing is on the screen; the row carries the last values seen.
  if (!shown.inGame && !seen_) return;
  // The mode column still goes by `shown`, so a row with old values is marked LOADING.
  const GameView& v = shown.inGame ? shown : last_;
  series_ << FormatNumber(time) << ',' << FormatNumber(v.money) << ',' << FormatNumber(v.rope) << ','
          << FormatNumber(v.totalRope) << ',' << FormatNumber(v.incomePerSecond.value_or(0)) << ','
          << FormatNumber(EarnedPerSecond()) << ',' << v.addLevel << ',' << v.mergeLevel << ','
          << v.incomeLevel << ',' << v.reels.size() << ',' << v.MaxReelLevel() << ',' << Levels(v.reels)
          << ',' << v.map << ',' << (shown.inGame ? (v.knitting ? "KNITTING" : "ROPE") : "LOADING") << ','
          << v.rolls << ',' << FormatNumber(v.rollsValue) << '\n';
}

}  // namespace lumora
