#include "sim/EconomyModel.h"

#include <algorithm>
#include <map>

#include "frame/GameConfigManager.h"
#include "sim/ConfigProbe.h"
#include "sim/GameView.h"

namespace lumora {

EconomyModel::EconomyModel(const GameConfigManager& c)
    : knitSpeed(c.KnitSpeed),
      newMapRopeLimit(c.NewMapRopeLimit),
      newMapEnabled(c.IsNewMapEnable),
      countToMerge(std::max(1, c.CountToMerge)),
      ordinaryLevels(GameView::OrdinaryLevels()),
      moneyPoint_{c.BaseMoneyPointGain, c.IncrementalMoneyPointGain, c.ExponentialMoneyPointGain,
                  c.IncomeMultiplierMoneyPointGain},
      roll_{c.BaseRollPartGain, c.IncrementalRollPartGain, c.ExponentialRollPartGain,
            c.IncomeMultiplierRollPartGain} {}

EconomyModel EconomyModel::FromRemote(RemoteConfig& remote) {
  EconomyModel model;
  ProbeConfig(remote, [&model](const GameConfigManager& config) { model = EconomyModel(config); });
  return model;
}

double EconomyModel::Value(const Gain& g, int level, int incomeLevel) {
  const double shape = GameConfigManager::PriceFormula(g.base, g.increment, g.exponent, level);
  return shape * (g.incomeMultiplier * static_cast<double>(incomeLevel) + 1.0);
}

double EconomyModel::ReelWeight(int level, int incomeLevel) const {
  // The bonus rope comes and goes by itself; it is not the player's to plan with.
  if (level < 0 || level >= ordinaryLevels) return 0;
  return Value(moneyPoint_, level, incomeLevel) + Value(roll_, level, incomeLevel);
}

double EconomyModel::RingWeight(const std::vector<int>& reels, int incomeLevel) const {
  double sum = 0;
  for (int level : reels) sum += ReelWeight(level, incomeLevel);
  return sum;
}

std::vector<int> EconomyModel::AfterMerge(const std::vector<int>& reels, int slots) const {
  std::map<int, int> counts;
  for (int level : reels)
    if (level >= 0 && level < ordinaryLevels - 1) ++counts[level];
  const bool full = static_cast<int>(reels.size()) >= slots;
  for (int need = countToMerge; need >= (full ? 1 : countToMerge); --need) {
    for (const auto& [level, count] : counts) {
      if (count < need) continue;
      std::vector<int> after;
      int removed = 0;
      for (int l : reels) {
        if (l == level && removed < need) {
          ++removed;
          continue;
        }
        after.push_back(l);
      }
      after.push_back(level + 1);
      return after;
    }
  }
  return {};
}

}  // namespace lumora
