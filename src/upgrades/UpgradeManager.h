#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class RopeSystemController;
class UIBaseBonusFullPopup;

// Every purchase that changes the current map: adding reels, merging, income upgrades and map changes,
// paid with money or by a rewarded advertisement, and the extra-reel offer after a merge.
class UpgradeManager final : public Component {
 public:
  static inline UpgradeManager* Instance = nullptr;
  using OnRopeAdd = std::function<void(int totalRopeLevel, int addedRopeLevel)>;
  // A purchase or reward changed the map or the levels: the upgrade buttons show the new prices.
  static inline ObserverList<> onUpgraded;

  static constexpr double kAddRopeStep = 0.2;
  static constexpr double kMergeStep = 0.7;
  static constexpr double kIncomeStep = 0.1;
  static constexpr float kMapChangeMinimumMoney = 15.0f;
  static constexpr int kExtraRopeOfferReels = 2;

  UpgradeManager() { Instance = this; }
  void OnDestroy() override;

  void OnAdd(bool isAds, int multiplier);
  void OnMerge(bool isAds, int multiplier);
  void OnIncomeUpgrade(bool isAds, int multiplier);
  void OnNextMap();
  void OnPreviousMap();
  void AddRopeFromMyRopes(int level, int multiplier);
  void AddRopeNewColor();
  void AddExtraRopeOffer(UIBaseBonusFullPopup* popup, int offeredRopeLevel, int multiplier);

  // Returns a token for remove_onRopeAdd.
  int add_onRopeAdd(OnRopeAdd handler);
  void remove_onRopeAdd(int token);

  // Each stores its outcome before it returns; false when nothing could be added or merged.
  bool AddRope(int level);
  bool AddRope() { return AddRope(0); }
  bool MergeRopes();
  void IncomeUpgrade();
  void DelayForAddUpgrade();
  void DelayForMergeUpgrade();
  void DelayForIncomeUpgrade();
  void NextMap(int current);
  void PreviousMap();
  // What the map calls once a merge has finished (its merge level is stored already, at the start).
  void OnMerged(int newRopeLevel, int maxLevelBeforeMerge);

  bool isExtraRopeAfterMergedCorutineActivate = false;
  int RopeMergeCountInLifecycle = 0;
  int ExtraRopeOfferPeriodCheck = 0;
  bool TryExstraRopeOfferNextMerge = false;
  bool IsAddRopeFreeAvailable = true;
  bool IsMergeFreeAvailable = true;
  bool IsIncomeUpgradeFreeAvailable = true;

 private:
  Sequence IAskForExtraRope(int ropeLevel);
  // The stored part of an upgrade, and the sound and effects that show it.
  bool GrantReel(int level);
  // As many of `count` reels as there are free slots; how many were added.
  int GrantReels(int level, int count);
  int MergeRopes(int count);
  void AddRopeFx();
  void GrantIncome(int levels);
  void IncomeUpgradeFx();
  void Merged(int newRopeLevel, int maxLevelBeforeMerge, int mergeLevel);
  // Runs `step` now and then `count - 1` more times, `gap` seconds apart, under `name`.
  void Repeat(std::string_view name, int count, double gap, std::function<void()> step);
  bool ExtraRopeOfferDue() const;
  void ChangeMap(int target, bool raiseMapLevel);
  static RopeSystemController* Map();
  static void RefreshMenu();

  struct Subscriber {
    int token;
    OnRopeAdd handler;
  };
  std::vector<Subscriber> onRopeAdd_;
  int nextToken_ = 1;
};

}  // namespace lumora
