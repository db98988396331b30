#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/StateKeys.h"

namespace lumora {

class Scene;

// The part of the driver's state answer a bot looks at, read once per decision.
struct GameView {
  struct Upgrade {
    std::string status;  // NONE, READY, LOCKED, LOCKED_AD_ENABLED, MAX
    float price = 0;
    bool adBadge = false;
    bool operator==(const Upgrade&) const = default;
  };
  struct Knit {
    int knitted = 0;
    int size = 50;
    float fill = 0;
    bool isKnitting = false;
    float sellPrice = 0;
    bool ropeFinished = false;
    bool operator==(const Knit&) const = default;
  };

  bool inGame = false;
  bool knitting = false;  // mode KNITTING
  int map = 0;
  float money = 0, rope = 0, totalRope = 0;
  int addLevel = 0, mergeLevel = 0, incomeLevel = 0;
  float timeScale = 1;
  std::vector<int> reels;
  int slots = 0;
  bool isMerging = false;
  int rolls = 0;
  float rollsValue = 0;
  std::array<Upgrade, 3> upgrades;
  Knit knit;
  bool popupOpen = false;
  std::string popupType;
  std::string popupTemplate;
  std::string giftState;
  bool sell5xShown = false;
  // Shown buttons: name → interactable.
  std::map<std::string, bool, std::less<>> buttons;
  // The income label's value, when shown.
  std::optional<double> incomePerSecond;
  // The next-map progress label, in percent, when shown.
  std::optional<double> newMapFill;

  // From the driver's state answer (its text form, as `state` prints it).
  static GameView FromState(const nlohmann::ordered_json& state);
  // The state keys FromState reads: all a bot asks the driver for.
  static const StateKeys& Keys();
  // The same values read from the game in this process, without the text: what the simulator looks at.
  static GameView Read(Scene& scene);

  bool operator==(const GameView&) const = default;

  bool Shown(std::string_view button) const { return buttons.find(button) != buttons.end(); }
  bool Pressable(std::string_view button) const {
    auto it = buttons.find(button);
    return it != buttons.end() && it->second;
  }
  // The highest ordinary reel on the ring (the bonus special rope left out), -1 with none.
  int MaxReelLevel() const;
  // Rope levels 0 to OrdinaryLevels() - 1 are bought and merged; above them is the bonus rope.
  static int OrdinaryLevels();
};

// "$1.25k/s" → 1250; "$12" → 12; nothing when the text is not money.
std::optional<double> ParseMoneyText(std::string_view text);

}  // namespace lumora
