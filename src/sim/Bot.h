#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/EconomyModel.h"
#include "sim/GameView.h"

namespace lumora {

enum class BotKind { Idle, Tapper, Greedy };

std::optional<BotKind> BotKindFromName(std::string_view name);
std::string_view BotKindName(BotKind kind);

struct BotSettings {
  static constexpr double kDefaultTaps = 5;
  BotKind kind = BotKind::Greedy;
  bool ads = false;
  double tapsPerSecond = 0;

  // "greedy", "tapper+ads", ...
  std::string Name() const;
};

// A player's policy. Each decision it looks at the screen (a GameView) and answers the driver commands
// to send now: presses, a finger down or up, the advertisement result to expect. It never reaches past
// the screen: what is not shown and interactable it does not press.
class Bot {
 public:
  Bot(BotSettings settings, EconomyModel model);

  std::vector<std::string> Decide(const GameView& view, double now);
  // The driver's answer to a command this bot asked for.
  void Answer(std::string_view command, bool ok);
  // Taps per second while the next stretch of time passes (0 while something covers the play area).
  double TapRate(const GameView& view) const;
  // How the last accepted press of upgrade `index` was paid: "money" or "ad".
  std::string_view Via(int index) const { return via_[static_cast<size_t>(index)]; }
  // The runner's measure of what the game earns per second, for choices that cost playing time.
  void SetEarnedPerSecond(double perSecond) { earnedPerSecond_ = perSecond; }

  const BotSettings& settings() const { return settings_; }

  static std::string UpgradeButton(int index);

 private:
  struct Plan {
    int index = -1;
    float price = 0;
  };

  std::vector<std::string> Popup(const GameView& v);
  std::vector<std::string> Knitting(const GameView& v);
  std::vector<std::string> RopeMap(const GameView& v, double now);
  std::optional<Plan> Cheapest(const GameView& v, bool affordableOnly) const;
  std::optional<Plan> BestValue(const GameView& v) const;
  bool ShouldSell(const GameView& v, const std::optional<Plan>& plan) const;
  bool WantsToKnit(const GameView& v, double now) const;
  static bool NextMapOpen(const GameView& v);

  BotSettings settings_;
  EconomyModel model_;
  std::array<std::string, 3> via_{"money", "money", "money"};
  bool fingerDown_ = false;
  std::string popupSeen_;
  int claims_ = 0;
  double leftKnittingAt_ = -1e9;
  double earnedPerSecond_ = 0;
};

}  // namespace lumora
