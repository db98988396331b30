#pragma once

#include <vector>

#include "engine/services/RemoteConfig.h"
#include "frame/EconomyRule.h"

namespace lumora {

class GameConfigManager;

// What a thoughtful player knows of the economy: how much a reel of each level earns relative to the
// others at an income level, read from the run's configuration. The bots rank purchases with it; what
// they can afford and what things cost they read from the game's screen.
class EconomyModel {
 public:
  EconomyModel() = default;
  explicit EconomyModel(const GameConfigManager& config);
  // The configuration the game will read from `remote`.
  static EconomyModel FromRemote(RemoteConfig& remote);

  // Earnings of one reel per turn of the rotor, money point and rolls together, in game money.
  double ReelWeight(int level, int incomeLevel) const;
  double RingWeight(const std::vector<int>& reels, int incomeLevel) const;
  // The two gains a reel's weight is made of (frame/EconomyRule).
  double MoneyPointGain(int level, int incomeLevel) const;
  double RollGain(int level, int incomeLevel) const;

  // The ring after one merge, as the game picks it (rope/MergeRule). Empty when nothing can merge.
  std::vector<int> AfterMerge(const std::vector<int>& reels, int slots) const;

  float knitSpeed = 15;
  float newMapRopeLimit = 5000;
  bool newMapEnabled = false;
  int countToMerge = 2;
  int ordinaryLevels = 12;

 private:
  // The game's defaults until a configuration is read.
  GainCurve moneyPoint_{{1, 1, 1.1f}, 1};
  GainCurve roll_{{1, 1, 1.1f}, 1.05f};
};

}  // namespace lumora
