#include "frame/GameConfigManager.h"

#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

// Without a remote configuration every request answers its default.
class DefaultsOnly final : public RemoteConfig {
 public:
  std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }
  int32_t GetInt(std::string_view, int32_t d) override { return d; }
  bool GetBool(std::string_view, bool d) override { return d; }
  float GetFloat(std::string_view, float d) override { return d; }
};

std::string BoolText(bool b) {
  return b ? "True" : "False";
}

std::string FloatText(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}

}  // namespace

GameConfigManager::GameConfigManager() {
  Instance = this;
  Log::Info("Gameconfig initialized");
}

void GameConfigManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameConfigManager::Initialize() {
  DefaultsOnly fallback;
  RemoteConfig& rc = Services::Current().remoteConfig ? *Services::Current().remoteConfig : fallback;
  // Integer keys whose fields are floats are converted after the request.
  auto asFloat = [&rc](std::string_view key, float def) {
    return static_cast<float>(rc.GetInt(key, static_cast<int32_t>(def)));
  };

  IsHoldEnable = rc.GetBool("IsHoldEnable", false);
  RankingEnableLevel = rc.GetInt("RankingEnableLevel", 6);
  HapticDefaultAndroid = rc.GetBool("HapticDefaultAndroid", false);
  IsSlotAddEnabled = rc.GetBool("IsSlotAddEnabled", false);
  MinSlotCount = rc.GetInt("MinSlotCount", 6);
  SlotButtonTimer = asFloat("SlotButtonTimer", 30);
  CountdownSellButton = rc.GetBool("CountdownSellButton", false);
  NewMapButtonShowLevel = rc.GetInt("NewMapButtonShowLevel", 8);
  IsNewMapEnable = rc.GetBool("IsNewMapEnable", false);
  NewMapRopeLimit = rc.GetFloat("NewMapRopeLimit", 5000);
  IsCameraTouchControlEnabled = rc.GetBool("IsCameraTouchControlEnabled", true);
  KnitButtonShowLevel = rc.GetInt("KnitButtonShowLevel", 4);
  IsKnitEnabled = rc.GetBool("IsKnitEnabled", true);
  for (int i = 0; i < 15; ++i) KnitItemPrices.push_back(rc.GetInt("KnitItemPrice" + std::to_string(i), 100));
  KnitSpeed = rc.GetFloat("KnitSpeed", 15);
  KnittingMoreRopeOfferValue = rc.GetInt("KnittingMoreRopeOfferValue", 500);
  KnitOfferaAskPeriod = rc.GetInt("KnitOfferaAskPeriod", 1);
  KnitOfferaAskOnOpen = rc.GetBool("KnitOfferaAskOnOpen", true);
  Log::Info("IsKnitEnabled:" + BoolText(IsKnitEnabled));
  MyRopesButtonShowLevel = rc.GetInt("MyRopesButtonShowLevel", 3);
  DefaultRotatingSpeed = rc.GetFloat("DefaultRotatingSpeed", 175);
  IdleRotatingSpeedMultiplier = rc.GetFloat("IdleRotatingSpeedMultiplier", 0.15f);
  RateUsPopupAsTime = rc.GetInt("RateUsPopupAsTime", 300);
  SellBonusRollCountToAsk = rc.GetInt("SellBonusRollCountToAsk", 2);
  SellBonusReaskTimeOnAfterDeclined = rc.GetInt("SellBonusReaskTimeOnAfterDeclined", 15);
  SellBonusReaskTimeOnAfterAccepted = rc.GetInt("SellBonusReaskTimeOnAfterAccepted", 15);
  ExtraRopeOfferEnablingLevel = rc.GetInt("ExtraRopeOfferEnablingLevel", 8);
  ExtraRopeOfferPeriodOnCurrentSession = rc.GetInt("ExtraRopeOfferPeriodOnCurrentSession", 4);
  ExtraRopeOfferEnablingLevelOnCurrentSession = rc.GetInt("ExtraRopeOfferEnablingLevelOnCurrentSession", 4);
  PopupExitBtnDelay = rc.GetFloat("PopupExitBtnDelay", 2);
  BonusButtonPeriod = asFloat("BonusButtonPeriod", 30);
  PopUpTimeFirst = asFloat("PopUpTimeFirst", 90);
  PopupPeriod = asFloat("PopupPeriod", 60);
  PopupOrder = rc.GetString("PopupOrder", "0,1,2,3,4,5");
  IsAIEnabled = rc.GetBool("IsAIEnabled", true);
  UpgradeOfferPeriod = rc.GetInt("UpgradeOfferPeriod", 60);
  ShowPopup = rc.GetBool("ShowPopup", true);
  Log::Info("PopUpTimeFirst:" + FloatText(PopUpTimeFirst));
  Log::Info("PopupPeriod:" + FloatText(PopupPeriod));
  Log::Info("InitializeWithPopup:" + BoolText(InitializeWithPopup));
  FreeAddRopeEnablingLevel = rc.GetInt("FreeAddRopeEnablingLevel", 6);
  FreeMergeRopesEnablingLevel = rc.GetInt("FreeMergeRopesEnablingLevel", 2);
  FreeIncomeEnablingLevel = rc.GetInt("FreeIncomeEnablingLevel", 1);
  BaseRollPartGain = rc.GetFloat("BaseRollPartGain", 1);
  ExponentialRollPartGain = rc.GetFloat("ExponentialRollPartGain", 1.1f);
  IncrementalRollPartGain = rc.GetFloat("IncrementalRollPartGain", 1);
  IncomeMultiplierRollPartGain = rc.GetFloat("IncomeMultiplierRollPartGain", 1.05f);
  BaseMoneyPointGain = rc.GetFloat("BaseMoneyPointGain", 1);
  ExponentialMoneyPointGain = rc.GetFloat("ExponentialMoneyPointGain", 1.1f);
  IncrementalMoneyPointGain = rc.GetFloat("IncrementalMoneyPointGain", 1);
  IncomeMultiplierMoneyPointGain = rc.GetFloat("IncomeMultiplierMoneyPointGain", 1);
  LengthMultiplierGainPerRoll = rc.GetFloat("LengthMultiplierGainPerRoll", 12);
  BaseAddRopePrice = rc.GetFloat("BaseAddRopePrice", 10);
  IncrementalAddRopePrice = rc.GetFloat("IncrementalAddRopePrice", 10);
  ExponentialAddRopePrice = rc.GetFloat("ExponentialAddRopePrice", 1.01f);
  BaseMergePrice = rc.GetFloat("BaseMergePrice", 50);
  IncrementalMergePrice = rc.GetFloat("IncrementalMergePrice", 100);
  ExponentialMergePrice = rc.GetFloat("ExponentialMergePrice", 1.04f);
  BaseIncomePrice = rc.GetFloat("BaseIncomePrice", 100);
  IncrementalIncomePrice = rc.GetFloat("IncrementalIncomePrice", 750);
  ExponentialIncomePrice = rc.GetFloat("ExponentialIncomePrice", 2.5f);
  CountToMerge = rc.GetInt("CountToMerge", 2);
  GiftBoxFirstTime = asFloat("GiftBoxFirstTime", 60);
  GiftBoxSecondTime = asFloat("GiftBoxSecondTime", 15);
  GiftBoxTimer = rc.GetInt("GiftBoxTimer", 300);
  BaseGiftPrice = rc.GetFloat("BaseGiftPrice", 100);
  IncrementalGiftPrice = rc.GetFloat("IncrementalGiftPrice", 100);
  rollGains_ = {};
  moneyPointGains_ = {};
}

const RopeReelMaterial& GameConfigManager::GetRopeReelLevelElement(int level) const {
  const int n = RopeReelMaterialsCount();
  if (level == n + 1 || n == 0) return SpecialRopeReelMaterial;
  // Levels past the table (and negative ones) wrap round to a material that exists.
  const int wrapped = ((level % n) + n) % n;
  return RopeReelMaterials[wrapped];
}

int GameConfigManager::MaterialToRopeLevel(const Material* material) const {
  if (material && material == SpecialRopeReelMaterial.RopeMaterial) return SpecialRopeLevel();
  for (size_t i = 0; i < RopeReelMaterials.size(); ++i)
    if (RopeReelMaterials[i].RopeMaterial == material) return static_cast<int>(i);
  return -1;
}

int GameConfigManager::GetKnitItemPrices(int index) const {
  if (index >= 0 && index < static_cast<int>(KnitItemPrices.size())) return KnitItemPrices[index];
  return 100;
}

PriceCurve GameConfigManager::AddRopePriceCurve() const {
  return {BaseAddRopePrice, IncrementalAddRopePrice, ExponentialAddRopePrice};
}
PriceCurve GameConfigManager::MergePriceCurve() const {
  return {BaseMergePrice, IncrementalMergePrice, ExponentialMergePrice};
}
PriceCurve GameConfigManager::IncomePriceCurve() const {
  return {BaseIncomePrice, IncrementalIncomePrice, ExponentialIncomePrice};
}
GainCurve GameConfigManager::RollGainCurve() const {
  return {{BaseRollPartGain, IncrementalRollPartGain, ExponentialRollPartGain}, IncomeMultiplierRollPartGain};
}
GainCurve GameConfigManager::MoneyPointGainCurve() const {
  return {{BaseMoneyPointGain, IncrementalMoneyPointGain, ExponentialMoneyPointGain},
          IncomeMultiplierMoneyPointGain};
}

float GameConfigManager::GetAddRopePrice(int level) const {
  return EconomyRule::Price(AddRopePriceCurve(), level);
}
float GameConfigManager::GetMergePrice(int level) const {
  return EconomyRule::Price(MergePriceCurve(), level);
}
float GameConfigManager::GetIncomePrice(int level) const {
  return EconomyRule::Price(IncomePriceCurve(), level);
}

float GameConfigManager::ComputeRollGain(int rpLevel, int incLevel) const {
  return EconomyRule::Gain(RollGainCurve(), rpLevel, incLevel);
}

float GameConfigManager::ComputeMoneyPointGain(int rpLevel, int incLevel) const {
  return EconomyRule::Gain(MoneyPointGainCurve(), rpLevel, incLevel);
}

float GameConfigManager::CachedGain(GainTable& table, int rpLevel, int incLevel, bool roll) const {
  const int levels = SpecialRopeLevel() + 1;
  if (rpLevel < 0 || rpLevel >= levels || incLevel < 0)
    return roll ? ComputeRollGain(rpLevel, incLevel) : ComputeMoneyPointGain(rpLevel, incLevel);
  if (table.incomeLevel != incLevel || static_cast<int>(table.gains.size()) != levels) {
    table.gains.resize(static_cast<size_t>(levels));
    for (int l = 0; l < levels; ++l)
      table.gains[static_cast<size_t>(l)] =
          roll ? ComputeRollGain(l, incLevel) : ComputeMoneyPointGain(l, incLevel);
    table.incomeLevel = incLevel;
  }
  return table.gains[static_cast<size_t>(rpLevel)];
}

float GameConfigManager::GetRollSingleRopeGain(int rpLevel, int incLevel) const {
  return CachedGain(rollGains_, rpLevel, incLevel, true);
}

float GameConfigManager::GetMoneyPointSingleRopeGain(int rpLevel, int incLevel) const {
  return CachedGain(moneyPointGains_, rpLevel, incLevel, false);
}

bool GameConfigManager::IsNewMapButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= NewMapButtonShowLevel && IsNewMapEnable;
}
bool GameConfigManager::IsMyRopesButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= MyRopesButtonShowLevel;
}
bool GameConfigManager::IsKnitButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= KnitButtonShowLevel;
}
bool GameConfigManager::IsFreeRopeAddUpgradeReadyToEnable() const {
  return PrefUtility::GetAddLevel() >= FreeAddRopeEnablingLevel;
}
bool GameConfigManager::IsFreeMergeUpgradeReadyToEnable() const {
  return PrefUtility::GetMergeLevel() >= FreeMergeRopesEnablingLevel;
}
bool GameConfigManager::IsFreeIncomeUpgradeReadyToEnable() const {
  return PrefUtility::GetIncomeLevel() >= FreeIncomeEnablingLevel;
}

}  // namespace lumora
