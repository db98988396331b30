#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "frame/EconomyRule.h"

namespace lumora {

// One rope level's look: set in the scene.
struct RopeReelMaterial {
  std::string Description;
  const Material* RopeMaterial = nullptr;
  std::string MaterialSprite;
  Gradient MergeColor;
};

// Every tunable of the game, read once at start-up from the remote configuration with a default in code,
// and the economy formulas over them.
class GameConfigManager final : public Component {
 public:
  static inline GameConfigManager* Instance = nullptr;

  GameConfigManager();
  void OnDestroy() override;

  void Initialize();

  int RopeReelMaterialsCount() const { return static_cast<int>(RopeReelMaterials.size()); }
  int SpecialRopeLevel() const { return RopeReelMaterialsCount() + 1; }
  const RopeReelMaterial& GetRopeReelLevelElement(int level) const;
  int MaterialToRopeLevel(const Material* material) const;
  int GetKnitItemPrices(int index) const;

  float GetAddRopePrice(int level) const;
  float GetMergePrice(int level) const;
  float GetIncomePrice(int level) const;
  float GetRollSingleRopeGain(int rpLevel, int incLevel) const;
  float GetMoneyPointSingleRopeGain(int rpLevel, int incLevel) const;

  bool IsNewMapButtonReadyToShow() const;
  bool IsMyRopesButtonReadyToShow() const;
  bool IsKnitButtonReadyToShow() const;
  bool IsFreeRopeAddUpgradeReadyToEnable() const;
  bool IsFreeMergeUpgradeReadyToEnable() const;
  bool IsFreeIncomeUpgradeReadyToEnable() const;

  // The coefficients the formulas above are taken over (frame/EconomyRule).
  PriceCurve AddRopePriceCurve() const;
  PriceCurve MergePriceCurve() const;
  PriceCurve IncomePriceCurve() const;
  GainCurve RollGainCurve() const;
  GainCurve MoneyPointGainCurve() const;

  // Scene values.
  RopeReelMaterial SpecialRopeReelMaterial;
  std::vector<RopeReelMaterial> RopeReelMaterials;
  const Material* DefaultKnittingMaterial = nullptr;
  bool InitializeWithPopup = false;
  int FreeAddRopeDisableTimeAfterUse = 30;
  int FreeMergeRopesDisableTimeAfterUse = 30;
  int FreeIncomeDisableTimeAfterUse = 30;

  // Remote values, in the order they are requested.
  bool IsHoldEnable = false;
  int RankingEnableLevel = 6;
  bool HapticDefaultAndroid = false;
  bool IsSlotAddEnabled = false;
  int MinSlotCount = 6;
  float SlotButtonTimer = 30;
  bool CountdownSellButton = false;
  int NewMapButtonShowLevel = 8;
  bool IsNewMapEnable = false;
  float NewMapRopeLimit = 5000;
  bool IsCameraTouchControlEnabled = true;
  int KnitButtonShowLevel = 4;
  bool IsKnitEnabled = true;
  std::vector<int> KnitItemPrices;
  float KnitSpeed = 15;
  int KnittingMoreRopeOfferValue = 500;
  int KnitOfferaAskPeriod = 1;
  bool KnitOfferaAskOnOpen = true;
  int MyRopesButtonShowLevel = 3;
  float DefaultRotatingSpeed = 175;
  float IdleRotatingSpeedMultiplier = 0.15f;
  int RateUsPopupAsTime = 300;
  int SellBonusRollCountToAsk = 2;
  int SellBonusReaskTimeOnAfterDeclined = 15;
  int SellBonusReaskTimeOnAfterAccepted = 15;
  int ExtraRopeOfferEnablingLevel = 8;
  int ExtraRopeOfferPeriodOnCurrentSession = 4;
  int ExtraRopeOfferEnablingLevelOnCurrentSession = 4;
  float PopupExitBtnDelay = 2;
  float BonusButtonPeriod = 30;
  float PopUpTimeFirst = 90;
  float PopupPeriod = 60;
  std::string PopupOrder = "0,1,2,3,4,5";
  bool IsAIEnabled = true;
  int UpgradeOfferPeriod = 60;
  bool ShowPopup = true;
  int FreeAddRopeEnablingLevel = 6;
  int FreeMergeRopesEnablingLevel = 2;
  int FreeIncomeEnablingLevel = 1;
  float BaseRollPartGain = 1;
  float ExponentialRollPartGain = 1.1f;
  float IncrementalRollPartGain = 1;
  float IncomeMultiplierRollPartGain = 1.05f;
  float BaseMoneyPointGain = 1;
  float ExponentialMoneyPointGain = 1.1f;
  float IncrementalMoneyPointGain = 1;
  float IncomeMultiplierMoneyPointGain = 1;
  float LengthMultiplierGainPerRoll = 12;
  float BaseAddRopePrice = 10;
  float IncrementalAddRopePrice = 10;
  float ExponentialAddRopePrice = 1.01f;
  float BaseMergePrice = 50;
  float IncrementalMergePrice = 100;
  float ExponentialMergePrice = 1.04f;
  float BaseIncomePrice = 100;
  float IncrementalIncomePrice = 750;
  float ExponentialIncomePrice = 2.5f;
  int CountToMerge = 2;
  float GiftBoxFirstTime = 60;
  float GiftBoxSecondTime = 15;
  int GiftBoxTimer = 300;
  float BaseGiftPrice = 100;
  float IncrementalGiftPrice = 100;

 private:
  // Roll values are summed over every strand of every roll at each winding step; the gains of the rope
  // levels at one income level are kept, as the values never change after start-up.
  struct GainTable {
    int incomeLevel = -1;
    std::vector<float> gains;
  };
  float CachedGain(GainTable& table, int rpLevel, int incLevel, bool roll) const;
  float ComputeRollGain(int rpLevel, int incLevel) const;
  float ComputeMoneyPointGain(int rpLevel, int incLevel) const;
  mutable GainTable rollGains_;
  mutable GainTable moneyPointGains_;
};

}  // namespace lumora
