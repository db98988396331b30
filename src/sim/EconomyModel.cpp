/*
 * Turns the game's gain curves into one comparable number per reel, and rings into sums of those
 * numbers. FromRemote builds a model inside a configuration probe and copies it out before the
 * component is gone. Weights depend on level and income level, so two rings compare fairly only at
 * the same income level.
 */
#include "sim/EconomyModel.h"

#include "frame/GameConfigManager.h"
#include "rope/MergeRule.h"
#include "sim/ConfigProbe.h"
#include "sim/GameView.h"

namespace lumora {

EconomyModel::EconomyModel(const GameConfigManager& c)
    : knitSpeed(c.KnitSpeed),
      newMapRopeLimit(c.NewMapRopeLimit),
      newMapEnabled(c.IsNewMapEnable),
      countToMerge(c.CountToMerge),
      ordinaryLevels(GameView::OrdinaryLevels()),
      moneyPoint_(c.MoneyPointGainCurve()),
      roll_(c.RollGainCurve()) {}

EconomyModel EconomyModel::FromRemote(RemoteConfig& remote) {
  EconomyModel model;
  ProbeConfig(remote, [&model](const GameConfigManager& config) { model = EconomyModel(config); });
  return model;
}

double EconomyModel::ReelWeight(int level, int incomeLevel) const {
  // The bonus rope comes and goes by itself; it is not the player's to plan with.
  if (level < 0 || level >= ordinaryLevels) return 0;
  return MoneyPointGain(level, incomeLevel) + RollGain(level, incomeLevel);
}

double EconomyModel::MoneyPointGain(int level, int incomeLevel) const {
  return EconomyRule::Gain(moneyPoint_, level, incomeLevel);
}

double EconomyModel::RollGain(int level, int incomeLevel) const {
  return EconomyRule::Gain(roll_, level, incomeLevel);
}

// With 12 ordinary levels, the ring {0, 0, 12} weighs as much as {0, 0}: level 12 adds zero.
double EconomyModel::RingWeight(const std::vector<int>& reels, int incomeLevel) const {
  double sum = 0;
  for (int level : reels) sum += ReelWeight(level, incomeLevel);
  return sum;
}

std::vector<int> EconomyModel::AfterMerge(const std::vector<int>& reels, int slots) const {
  // A full ring is passed on because the merge rule takes it into account when choosing.
  const bool full = static_cast<int>(reels.size()) >= slots;
  const MergeChoice choice = MergeRule::Choose(reels, countToMerge, ordinaryLevels, full);
  if (choice.Empty()) return {};
  return MergeRule::After(reels, choice);
}

}  // namespace lumora
