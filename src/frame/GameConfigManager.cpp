/*
 * Fills the game's tuning fields from one table of remote keys and answers the prices, gains and
 * button gates built on them. The constructor assigns the table's defaults; Initialize then
 * requests the keys in table order, swaps an out-of-range number for its default and stores the
 * result through the entry's member pointer. Both finish by searching for the highest levels with
 * a finite price, and Initialize also empties the gain tables. Code that changes a coefficient
 * afterwards has to repeat those last steps, or the limits and cached gains go stale.
 */
#include "frame/GameConfigManager.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <type_traits>

#include "engine/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

// Without a remote configuration every request answers its default.
class DefaultsOnly final : public RemoteConfig {
 public:
  // Copied into an owned string, so the answer does not depend on the view's storage.
  std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }
  int32_t GetInt(std::string_view, int32_t d) override { return d; }
  bool GetBool(std::string_view, bool d) override { return d; }
  float GetFloat(std::string_view, float d) override { return d; }
};

std::string BoolText(bool b) {
  return b ? "True" : "False";
}

// A default stream keeps six significant digits: 90 prints as 90, but 1234567 would print as
// 1.23457e+06.
std::string FloatText(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}

using M = GameConfigManager;
// Doubles, because the table keeps the bounds of integer and float keys in one type, and a double
// holds any 32-bit integer exactly.
constexpr double kDay = 86400;
constexpr double kYear = 365 * kDay;
// Button gates and offer thresholds count upgrades bought on one map.
constexpr double kLevelCap = 100000;
// Every map's ring has twelve slots.
constexpr double kSlotsPerMap = 12;
// The game notes every few seconds (5) that the player is on screen, and a map change restarts it: an
// absence shorter than this is no absence but a map change, so no remote minimum may go below it.
constexpr double kShortestAbsence = 10;

// Every remote key, in the order it is requested: kind, default, the range the game can play with, field.
// Prices and gains start at zero or above and grow with the level (an exponent below 1 would make a
// better reel earn less); every timer is at least a second, so no schedule can fire every frame; a merge
// takes two to a ring's worth of reels.
// clang-format off
constexpr M::RemoteValue kRemoteValues[] = {
    {"IsHoldEnable", RemoteKind::Bool, 0, 0, 1, &M::IsHoldEnable},
    {"RankingEnableLevel", RemoteKind::Int, 6, 0, kLevelCap, &M::RankingEnableLevel},
    {"HapticDefaultAndroid", RemoteKind::Bool, 0, 0, 1, &M::HapticDefaultAndroid},
    {"IsSlotAddEnabled", RemoteKind::Bool, 0, 0, 1, &M::IsSlotAddEnabled},
    {"MinSlotCount", RemoteKind::Int, 6, 1, kSlotsPerMap, &M::MinSlotCount},
    {"SlotButtonTimer", RemoteKind::Int, 30, 1, kDay, &M::SlotButtonTimer},
    {"CountdownSellButton", RemoteKind::Bool, 0, 0, 1, &M::CountdownSellButton},
    {"NewMapButtonShowLevel", RemoteKind::Int, 8, 0, kLevelCap, &M::NewMapButtonShowLevel},
    {"IsNewMapEnable", RemoteKind::Bool, 0, 0, 1, &M::IsNewMapEnable},
    {"NewMapRopeLimit", RemoteKind::Float, 5000, 1, 1e12, &M::NewMapRopeLimit},
    {"IsCameraTouchControlEnabled", RemoteKind::Bool, 1, 0, 1, &M::IsCameraTouchControlEnabled},
    {"KnitButtonShowLevel", RemoteKind::Int, 4, 0, kLevelCap, &M::KnitButtonShowLevel},
    {"IsKnitEnabled", RemoteKind::Bool, 1, 0, 1, &M::IsKnitEnabled},
    {"KnitItemPrice0", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice1", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice2", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice3", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice4", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice5", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice6", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice7", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice8", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice9", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice10", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice11", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice12", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice13", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitItemPrice14", RemoteKind::Int, 100, 1, 1e9, M::RemoteValue::KnitPrice{}},
    {"KnitSpeed", RemoteKind::Float, 15, 1, 60, &M::KnitSpeed},
    {"KnittingMoreRopeOfferValue", RemoteKind::Int, 500, 1, 1e9, &M::KnittingMoreRopeOfferValue},
    {"KnitOfferaAskPeriod", RemoteKind::Int, 1, 1, 1000, &M::KnitOfferaAskPeriod},
    {"KnitOfferaAskOnOpen", RemoteKind::Bool, 1, 0, 1, &M::KnitOfferaAskOnOpen},
    {"MyRopesButtonShowLevel", RemoteKind::Int, 3, 0, kLevelCap, &M::MyRopesButtonShowLevel},
    {"DefaultRotatingSpeed", RemoteKind::Float, 175, 1, 3600, &M::DefaultRotatingSpeed},
    {"IdleRotatingSpeedMultiplier", RemoteKind::Float, 0.15, 0, 1, &M::IdleRotatingSpeedMultiplier},
    {"RateUsPopupAsTime", RemoteKind::Int, 300, 1, kYear, &M::RateUsPopupAsTime},
    {"SellBonusRollCountToAsk", RemoteKind::Int, 2, 0, 1000, &M::SellBonusRollCountToAsk},
    {"SellBonusReaskTimeOnAfterDeclined", RemoteKind::Int, 15, 1, kDay, &M::SellBonusReaskTimeOnAfterDeclined},
    {"SellBonusReaskTimeOnAfterAccepted", RemoteKind::Int, 15, 1, kDay, &M::SellBonusReaskTimeOnAfterAccepted},
    {"ExtraRopeOfferEnablingLevel", RemoteKind::Int, 8, 0, kLevelCap, &M::ExtraRopeOfferEnablingLevel},
    {"ExtraRopeOfferPeriodOnCurrentSession", RemoteKind::Int, 4, 1, 1000, &M::ExtraRopeOfferPeriodOnCurrentSession},
    {"ExtraRopeOfferEnablingLevelOnCurrentSession", RemoteKind::Int, 4, 0, kLevelCap, &M::ExtraRopeOfferEnablingLevelOnCurrentSession},
    {"PopupExitBtnDelay", RemoteKind::Float, 2, 0, 60, &M::PopupExitBtnDelay},
    {"BonusButtonPeriod", RemoteKind::Int, 30, 1, kDay, &M::BonusButtonPeriod},
    {"PopUpTimeFirst", RemoteKind::Int, 90, 1, kDay, &M::PopUpTimeFirst},
    {"PopupPeriod", RemoteKind::Int, 60, 1, kDay, &M::PopupPeriod},
    {"PopupOrder", RemoteKind::String, 0, 0, 0, &M::PopupOrder, "0,1,2,3,4,5"},
    {"IsAIEnabled", RemoteKind::Bool, 1, 0, 1, &M::IsAIEnabled},
    {"UpgradeOfferPeriod", RemoteKind::Int, 60, 1, kDay, &M::UpgradeOfferPeriod},
    {"ShowPopup", RemoteKind::Bool, 1, 0, 1, &M::ShowPopup},
    {"FreeAddRopeEnablingLevel", RemoteKind::Int, 6, 0, kLevelCap, &M::FreeAddRopeEnablingLevel},
    {"FreeMergeRopesEnablingLevel", RemoteKind::Int, 2, 0, kLevelCap, &M::FreeMergeRopesEnablingLevel},
    {"FreeIncomeEnablingLevel", RemoteKind::Int, 1, 0, kLevelCap, &M::FreeIncomeEnablingLevel},
    {"BaseRollPartGain", RemoteKind::Float, 1, 0.001, 1e6, &M::BaseRollPartGain},
    {"ExponentialRollPartGain", RemoteKind::Float, 1.1, 1, 10, &M::ExponentialRollPartGain},
    {"IncrementalRollPartGain", RemoteKind::Float, 1, 0, 1e6, &M::IncrementalRollPartGain},
    {"IncomeMultiplierRollPartGain", RemoteKind::Float, 1.05, 0, 1000, &M::IncomeMultiplierRollPartGain},
    {"BaseMoneyPointGain", RemoteKind::Float, 1, 0.001, 1e6, &M::BaseMoneyPointGain},
    {"ExponentialMoneyPointGain", RemoteKind::Float, 1.1, 1, 10, &M::ExponentialMoneyPointGain},
    {"IncrementalMoneyPointGain", RemoteKind::Float, 1, 0, 1e6, &M::IncrementalMoneyPointGain},
    {"IncomeMultiplierMoneyPointGain", RemoteKind::Float, 1, 0, 1000, &M::IncomeMultiplierMoneyPointGain},
    {"LengthMultiplierGainPerRoll", RemoteKind::Float, 12, 0, 1e6, &M::LengthMultiplierGainPerRoll},
    {"BaseAddRopePrice", RemoteKind::Float, 10, 0, 1e12, &M::BaseAddRopePrice},
    {"IncrementalAddRopePrice", RemoteKind::Float, 10, 0, 1e12, &M::IncrementalAddRopePrice},
    {"ExponentialAddRopePrice", RemoteKind::Float, 1.01, 1, 10, &M::ExponentialAddRopePrice},
    {"BaseMergePrice", RemoteKind::Float, 50, 0, 1e12, &M::BaseMergePrice},
    {"IncrementalMergePrice", RemoteKind::Float, 100, 0, 1e12, &M::IncrementalMergePrice},
    {"ExponentialMergePrice", RemoteKind::Float, 1.04, 1, 10, &M::ExponentialMergePrice},
    {"BaseIncomePrice", RemoteKind::Float, 100, 0, 1e12, &M::BaseIncomePrice},
    {"IncrementalIncomePrice", RemoteKind::Float, 750, 0, 1e12, &M::IncrementalIncomePrice},
    {"ExponentialIncomePrice", RemoteKind::Float, 2.5, 1, 10, &M::ExponentialIncomePrice},
    {"CountToMerge", RemoteKind::Int, 2, 2, kSlotsPerMap, &M::CountToMerge},
    {"GiftBoxFirstTime", RemoteKind::Int, 60, 1, kDay, &M::GiftBoxFirstTime},
    {"GiftBoxSecondTime", RemoteKind::Int, 15, 1, kDay, &M::GiftBoxSecondTime},
    {"GiftBoxTimer", RemoteKind::Int, 300, 1, kDay, &M::GiftBoxTimer},
    {"BaseGiftPrice", RemoteKind::Float, 100, 0, 1e9, &M::BaseGiftPrice},
    {"IncrementalGiftPrice", RemoteKind::Float, 100, 0, 1e9, &M::IncrementalGiftPrice},
    {"OfflineEarningsEnabled", RemoteKind::Bool, 0, 0, 1, &M::OfflineEarningsEnabled},
    {"OfflineEarningsShare", RemoteKind::Float, 0.5, 0, 1, &M::OfflineEarningsShare},
    {"OfflineEarningsCapHours", RemoteKind::Float, 2, 0, 720, &M::OfflineEarningsCapHours},
    {"OfflineEarningsMinSeconds", RemoteKind::Int, 60, kShortestAbsence, kDay, &M::OfflineEarningsMinSeconds},
    {"MapChainEnabled", RemoteKind::Bool, 0, 0, 1, &M::MapChainEnabled},
    {"MapRopeLimitGrowth", RemoteKind::Float, 2, 1, 100, &M::MapRopeLimitGrowth},
};
// clang-format on

std::string NumberText(double value) {
  // Whole numbers go through an integer because the stream would print 1000000000 as 1e+09. NaN
  // fails the equality and infinity fails the size test, so neither reaches the cast, where it
  // would be undefined.
  if (std::trunc(value) == value && std::fabs(value) < 1e15)
    return std::to_string(static_cast<int64_t>(value));
  std::ostringstream out;
  out << value;
  return out.str();
}

void RejectOutOfRange(const M::RemoteValue& key, double value) {
  // The scene is built again at every map change; the line is written once a run.
  Log::RepeatedError("remote config: " + std::string(key.key) + " " + NumberText(value) + " is outside " +
                     NumberText(key.min) + " to " + NumberText(key.max) + "; using the default " +
                     NumberText(key.defaultValue));
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const GameConfigManager::RemoteValue> GameConfigManager::RemoteValues() {
  return kRemoteValues;
}

// Null means the key is unknown. A found pointer leads into the static table, so it can be kept
// and must not be freed.
const GameConfigManager::RemoteValue* GameConfigManager::FindRemoteValue(std::string_view key) {
  for (const RemoteValue& v : kRemoteValues)
    if (v.key == key) return &v;
  return nullptr;
}

bool GameConfigManager::InRange(const RemoteValue& key, double value) {
  // A boolean has been reduced to 0 or 1 by the time it gets here, and the bounds in a string
  // entry are mere fillers, so neither is compared.
  if (key.kind == RemoteKind::Bool || key.kind == RemoteKind::String) return true;
  // Both bounds are allowed values. NaN fails both comparisons, so it counts as out of range and
  // the default replaces it.
  return value >= key.min && value <= key.max;
}

GameConfigManager::GameConfigManager() {
  Instance = this;
  for (const RemoteValue& v : kRemoteValues) {
    if (v.kind == RemoteKind::String) {
      // An entry's kind and its field type must agree: std::get throws if a String entry points at
      // any other type of field.
      this->*std::get<std::string M::*>(v.field) = std::string(v.defaultText);
    } else if (!std::holds_alternative<RemoteValue::KnitPrice>(v.field)) {
      // The knit price list starts empty, as the scene leaves it.
      Assign(v, v.defaultValue);
    }
  }
  // The limits are usable before Initialize runs, worked out from the defaults.
  FindHighestLevels();
  Log::Info("Gameconfig initialized");
}

// Has to run after any change to the price coefficients, since the stored limits do not follow the
// curves by themselves.
void GameConfigManager::FindHighestLevels() {
  highestAddLevel_ = HighestPricedLevel(AddRopePriceCurve());
  highestMergeLevel_ = HighestPricedLevel(MergePriceCurve());
  // With the default coefficients the income price is finite up to level 91; at level 92, 2.5^92 *
  // 100 is about 4.1e38, more than a float holds.
  highestIncomeLevel_ = HighestPricedLevel(IncomePriceCurve());
}

void GameConfigManager::OnDestroy() {
  // Cleared only if no later manager has replaced this one.
  if (Instance == this) Instance = nullptr;
}

// The branch is chosen by the type of the member pointer, not by the key's kind, which lets an Int
// key fill a float field. The value must already have passed the range check, since casting a
// double beyond the int range is undefined. A string field matches no branch and is left as it
// was.
void GameConfigManager::Assign(const RemoteValue& key, double value) {
  std::visit(
      [this, value](auto field) {
        using Field = decltype(field);
        if constexpr (std::is_same_v<Field, bool M::*>) {
          this->*field = value != 0;
        } else if constexpr (std::is_same_v<Field, int M::*>) {
          this->*field = static_cast<int>(value);
        } else if constexpr (std::is_same_v<Field, float M::*>) {
          this->*field = static_cast<float>(value);
        } else if constexpr (std::is_same_v<Field, RemoteValue::KnitPrice>) {
          // The position comes from the order of the table entries, not from the digits in the
          // key. In a list that starts empty, KnitItemPrice3 lands at index 3 because three price
          // entries precede it, so those entries must stay in order.
          KnitItemPrices.push_back(static_cast<int>(value));
        }
      },
      key.field);
}

void GameConfigManager::Read(RemoteConfig& rc, const RemoteValue& key) {
  double value = key.defaultValue;
  switch (key.kind) {
    case RemoteKind::String:
      // Text is stored directly and returns early, since the range check and Assign work on
      // numbers.
      this->*std::get<std::string M::*>(key.field) = rc.GetString(key.key, key.defaultText);
      return;
    case RemoteKind::Bool:
      // Carried as 1 or 0 so that booleans share the numeric path below.
      value = rc.GetBool(key.key, key.defaultValue != 0) ? 1 : 0;
      break;
    case RemoteKind::Int:
      // Integer keys whose fields are floats are converted after the request.
      value = rc.GetInt(key.key, static_cast<int32_t>(key.defaultValue));
      break;
    case RemoteKind::Float:
      // The value travels in single precision and is widened afterwards, so an unset 0.15 comes
      // back as about 0.150000006. The range check sees that widened number.
      value = rc.GetFloat(key.key, static_cast<float>(key.defaultValue));
      break;
  }
  // A remote CountToMerge of 1 is below its minimum of 2, so it is logged and the default 2 is
  // assigned. One bad key does not affect the others.
  if (!InRange(key, value)) {
    RejectOutOfRange(key, value);
    value = key.defaultValue;
  }
  Assign(key, value);
}

void GameConfigManager::Initialize() {
  DefaultsOnly fallback;
  // The reference always has an object behind it, so Read needs no null test. The fallback is a
  // local declared before the loop and outlives every request made through it.
  RemoteConfig& rc = Services::Current().remoteConfig ? *Services::Current().remoteConfig : fallback;
  for (const RemoteValue& key : kRemoteValues) {
    Read(rc, key);
    // These log lines depend on the table order: IsKnitEnabled has been read by this key, and both
    // popup times by ShowPopup. Moving the entries could make them print defaults.
    if (key.key == "KnitOfferaAskOnOpen") Log::Info("IsKnitEnabled:" + BoolText(IsKnitEnabled));
    if (key.key == "ShowPopup") {
      Log::Info("PopUpTimeFirst:" + FloatText(PopUpTimeFirst));
      Log::Info("PopupPeriod:" + FloatText(PopupPeriod));
      Log::Info("InitializeWithPopup:" + BoolText(InitializeWithPopup));
    }
  }
  // The cached gains came from the old coefficients. A lookup compares just the income level and
  // the table size, so it would not notice the change; an emptied table is refilled at the next
  // lookup.
  rollGains_ = {};
  moneyPointGains_ = {};
  FindHighestLevels();
}

// Level n + 1 gets the special material, and so does any level while the table is empty, which
// also keeps the modulo from dividing by zero. With n = 5, level 7 wraps to 2 and level -1 to 4;
// the second addition is there because % keeps the sign of a negative level.
const RopeReelMaterial& GameConfigManager::GetRopeReelLevelElement(int level) const {
  const int n = RopeReelMaterialsCount();
  if (level == n + 1 || n == 0) return SpecialRopeReelMaterial;
  // Levels past the table (and negative ones) wrap round to a material that exists.
  const int wrapped = ((level % n) + n) % n;
  return RopeReelMaterials[wrapped];
}

// The special material is tested first and wins if the table lists it too. Among duplicates in the
// table the lowest level is returned, and -1 means no match. The null test keeps a null argument
// from matching a special reel that has no material set.
int GameConfigManager::MaterialToRopeLevel(const Material* material) const {
  if (material && material == SpecialRopeReelMaterial.RopeMaterial) return SpecialRopeLevel();
  for (size_t i = 0; i < RopeReelMaterials.size(); ++i)
    if (RopeReelMaterials[i].RopeMaterial == material) return static_cast<int>(i);
  return -1;
}

// An index outside the list, as any index is before the prices are read, answers 100, the same as
// the default of the knit price keys.
int GameConfigManager::GetKnitItemPrices(int index) const {
  if (index >= 0 && index < static_cast<int>(KnitItemPrices.size())) return KnitItemPrices[index];
  return 100;
}

PriceCurve GameConfigManager::AddRopePriceCurve() const {
  // The order is that of PriceCurve: base, increment, exponent. All three are floats, so a swap
  // would compile and quietly change the prices.
  return {BaseAddRopePrice, IncrementalAddRopePrice, ExponentialAddRopePrice};
}
PriceCurve GameConfigManager::MergePriceCurve() const {
  return {BaseMergePrice, IncrementalMergePrice, ExponentialMergePrice};
}
PriceCurve GameConfigManager::IncomePriceCurve() const {
  return {BaseIncomePrice, IncrementalIncomePrice, ExponentialIncomePrice};
}
// The inner braces fill Shape and the last value is the income multiplier. The remote table lists
// the exponent before the increment for gains, so its order must not be copied here.
GainCurve GameConfigManager::RollGainCurve() const {
  return {{BaseRollPartGain, IncrementalRollPartGain, ExponentialRollPartGain}, IncomeMultiplierRollPartGain};
}
GainCurve GameConfigManager::MoneyPointGainCurve() const {
  return {{BaseMoneyPointGain, IncrementalMoneyPointGain, ExponentialMoneyPointGain},
          IncomeMultiplierMoneyPointGain};
}

// Bisects for the last level with a finite price instead of trying them one by one. With low 0,
// high 8 and level 5 the last finite one, the middles 4, 6 and 5 give low 4, high 6, low 5, and 5
// is returned.
int GameConfigManager::HighestPricedLevel(const PriceCurve& curve) {
  // Prices grow with the level (every range keeps them so), so the finite ones are a prefix.
  const auto finite = [&curve](int level) { return std::isfinite(EconomyRule::Price(curve, level)); };
  // Testing both ends first settles the extreme cases and sets up what the loop relies on: low
  // finite, high not.
  if (finite(kLevelLimit)) return kLevelLimit;
  // So a result of 0 does not by itself prove that level 0 has a finite price.
  if (!finite(0)) return 0;
  int low = 0;             // finite
  int high = kLevelLimit;  // not finite
  // While the gap is above 1 the middle lies strictly between the two, so each pass narrows it and
  // the loop ends with neighbours.
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (finite(mid) ? low : high) = mid;
  }
  return low;
}

// With the defaults, level 0 costs 10 and level 1 costs 10 * 1 + 1.01 * 10 = 20.1.
float GameConfigManager::GetAddRopePrice(int level) const {
  return EconomyRule::Price(AddRopePriceCurve(), level);
}
// With the defaults, level 1 costs 100 * 1 + 1.04 * 50 = 152.
float GameConfigManager::GetMergePrice(int level) const {
  return EconomyRule::Price(MergePriceCurve(), level);
}
// With the defaults, level 2 costs 750 * 2 + 6.25 * 100 = 2125. The exponent of 2.5 soon outweighs
// the linear part.
float GameConfigManager::GetIncomePrice(int level) const {
  return EconomyRule::Price(IncomePriceCurve(), level);
}

// With the defaults, rope level 2 at income level 1 gives (1 * 2 + 1.21) * (1.05 + 1), about 6.58.
float GameConfigManager::ComputeRollGain(int rpLevel, int incLevel) const {
  return EconomyRule::Gain(RollGainCurve(), rpLevel, incLevel);
}

float GameConfigManager::ComputeMoneyPointGain(int rpLevel, int incLevel) const {
  return EconomyRule::Gain(MoneyPointGainCurve(), rpLevel, incLevel);
}

// Each table holds the gains of one income level, indexed by rope level, so repeated lookups skip
// the power function. The flag must match the table passed in, because a table does not record
// which kind of gain it holds.
float GameConfigManager::CachedGain(GainTable& table, int rpLevel, int incLevel, bool roll) const {
  // One more than the special level, so that the special rope has a slot too.
  const int levels = SpecialRopeLevel() + 1;
  // Levels the table cannot index are computed directly and leave it untouched.
  if (rpLevel < 0 || rpLevel >= levels || incLevel < 0)
    return roll ? ComputeRollGain(rpLevel, incLevel) : ComputeMoneyPointGain(rpLevel, incLevel);
  // Either a new income level or a changed number of rope levels refills the whole table, so
  // entries from different income levels never mix.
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

// The gate includes its own level: at the default of 8 it opens once the saved add level is 8.
// IsNewMapEnable defaults to off, which keeps the button hidden at any level.
bool GameConfigManager::IsNewMapButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= NewMapButtonShowLevel && IsNewMapEnable;
}
bool GameConfigManager::IsMyRopesButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= MyRopesButtonShowLevel;
}
// Looks at the level alone; whether knitting is enabled is a separate setting that this answer
// does not include.
bool GameConfigManager::IsKnitButtonReadyToShow() const {
  return PrefUtility::GetAddLevel() >= KnitButtonShowLevel;
}
// Each free offer is gated by the saved level of its own upgrade. By default, adding opens at
// level 6, merging at 2 and income at 1.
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
