#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "frame/EconomyRule.h"

namespace lumora {

class RemoteConfig;

// One rope level's look: set in the scene.
struct RopeReelMaterial {
  std::string Description;
  const Material* RopeMaterial = nullptr;
  std::string MaterialSprite;
  Gradient MergeColor;
};

// What a remote key is asked for as.
enum class RemoteKind { Bool, Int, Float, String };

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

  // Levels are counted in whole numbers a float still holds exactly, whatever the prices.
  static constexpr int kLevelLimit = 1000000;
  // The highest level, up to kLevelLimit, whose price is still a number: an upgrade level stored above it
  // could never be paid for (or priced at all), so a stored level is clamped to it.
  static int HighestPricedLevel(const PriceCurve& curve);
  // Of the three upgrades, for the prices now in force (worked out when the values are set).
  int HighestAddLevel() const { return highestAddLevel_; }
  int HighestMergeLevel() const { return highestMergeLevel_; }
  int HighestIncomeLevel() const { return highestIncomeLevel_; }

  // One remote key: what it is asked for as, its default, the values the game can play with, and the
  // field it fills. A number outside [min, max] keeps the default, with one log line naming the key.
  struct RemoteValue {
    // The fifteen knit prices fill KnitItemPrices in order: their field is that list.
    struct KnitPrice {};
    using Field = std::variant<bool GameConfigManager::*, int GameConfigManager::*,
                               float GameConfigManager::*, std::string GameConfigManager::*, KnitPrice>;
    std::string_view key;
    RemoteKind kind;
    double defaultValue;  // booleans 1 or 0; unused for text
    double min;           // unused for booleans and text
    double max;
    Field field;
    std::string_view defaultText = {};  // text keys only
  };
  // Every remote key in the order it is requested.
  static std::span<const RemoteValue> RemoteValues();
  static const RemoteValue* FindRemoteValue(std::string_view key);
  // Whether `value` lies in the key's range (always for booleans and text).
  static bool InRange(const RemoteValue& key, double value);

  // Scene values.
  RopeReelMaterial SpecialRopeReelMaterial;
  std::vector<RopeReelMaterial> RopeReelMaterials;
  const Material* DefaultKnittingMaterial = nullptr;
  bool InitializeWithPopup = false;
  int FreeAddRopeDisableTimeAfterUse = 30;
  int FreeMergeRopesDisableTimeAfterUse = 30;
  int FreeIncomeDisableTimeAfterUse = 30;

  // Remote values, in the order they are requested; their defaults and ranges are the table of
  // RemoteValues(), which the constructor applies.
  bool IsHoldEnable;
  int RankingEnableLevel;
  bool HapticDefaultAndroid;
  bool IsSlotAddEnabled;
  int MinSlotCount;
  float SlotButtonTimer;
  bool CountdownSellButton;
  int NewMapButtonShowLevel;
  bool IsNewMapEnable;
  float NewMapRopeLimit;
  bool IsCameraTouchControlEnabled;
  int KnitButtonShowLevel;
  bool IsKnitEnabled;
  std::vector<int> KnitItemPrices;
  float KnitSpeed;
  int KnittingMoreRopeOfferValue;
  int KnitOfferaAskPeriod;
  bool KnitOfferaAskOnOpen;
  int MyRopesButtonShowLevel;
  float DefaultRotatingSpeed;
  float IdleRotatingSpeedMultiplier;
  int RateUsPopupAsTime;
  int SellBonusRollCountToAsk;
  int SellBonusReaskTimeOnAfterDeclined;
  int SellBonusReaskTimeOnAfterAccepted;
  int ExtraRopeOfferEnablingLevel;
  int ExtraRopeOfferPeriodOnCurrentSession;
  int ExtraRopeOfferEnablingLevelOnCurrentSession;
  float PopupExitBtnDelay;
  float BonusButtonPeriod;
  float PopUpTimeFirst;
  float PopupPeriod;
  std::string PopupOrder;
  bool IsAIEnabled;
  int UpgradeOfferPeriod;
  bool ShowPopup;
  int FreeAddRopeEnablingLevel;
  int FreeMergeRopesEnablingLevel;
  int FreeIncomeEnablingLevel;
  float BaseRollPartGain;
  float ExponentialRollPartGain;
  float IncrementalRollPartGain;
  float IncomeMultiplierRollPartGain;
  float BaseMoneyPointGain;
  float ExponentialMoneyPointGain;
  float IncrementalMoneyPointGain;
  float IncomeMultiplierMoneyPointGain;
  float LengthMultiplierGainPerRoll;
  float BaseAddRopePrice;
  float IncrementalAddRopePrice;
  float ExponentialAddRopePrice;
  float BaseMergePrice;
  float IncrementalMergePrice;
  float ExponentialMergePrice;
  float BaseIncomePrice;
  float IncrementalIncomePrice;
  float ExponentialIncomePrice;
  int CountToMerge;
  float GiftBoxFirstTime;
  float GiftBoxSecondTime;
  int GiftBoxTimer;
  float BaseGiftPrice;
  float IncrementalGiftPrice;
  // Earnings while away and the chain of maps: off by default, so the game is as before until a
  // designer turns them on.
  bool OfflineEarningsEnabled;
  float OfflineEarningsShare;
  float OfflineEarningsCapHours;
  int OfflineEarningsMinSeconds;
  bool MapChainEnabled;
  float MapRopeLimitGrowth;

 private:
  void Read(RemoteConfig& rc, const RemoteValue& key);
  void Assign(const RemoteValue& key, double value);
  void FindHighestLevels();

  int highestAddLevel_ = kLevelLimit;
  int highestMergeLevel_ = kLevelLimit;
  int highestIncomeLevel_ = kLevelLimit;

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
