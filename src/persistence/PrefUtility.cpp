#include "persistence/PrefUtility.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"

namespace lumora {
namespace {

PreferenceStore* Store() {
  return Services::Current().prefs;
}

// Each bad key is named once per store: the HUD reads the levels many times a second.
void ReportBadKey(std::string_view key, const std::string& what, const std::string& instead) {
  static std::set<std::string, std::less<>> reported;
  static uint64_t reportedFor = 0;
  const uint64_t store = Store() ? Store()->Serial() : 0;
  if (reportedFor != store) {
    reported.clear();
    reportedFor = store;
  }
  if (reported.contains(key)) return;
  reported.emplace(key);
  Log::Error("preferences: " + std::string(key) + " " + what + "; using " + instead);
}

std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

PrefUtility::Together::Together() : store_(Store()) {
  if (store_) store_->BeginGroup();
}

PrefUtility::Together::~Together() {
  if (store_) store_->EndGroup();
}

int32_t PrefUtility::GetInt(std::string_view key, int32_t defaultValue) {
  return GetInt(key, defaultValue, INT32_MIN, INT32_MAX, false);
}

int32_t PrefUtility::GetInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max,
                            bool clampHigh) {
  PreferenceStore* s = Store();
  if (!s) return defaultValue;
  // The store answers the caller's default for a value it cannot read as an integer (a float, text,
  // NULL, a number past 32 bits): two different defaults tell such a value from a stored one.
  int32_t value = s->GetInt(key, INT32_MIN);
  if (value == INT32_MIN) {
    if (!s->HasKey(key)) return defaultValue;
    if (s->GetInt(key, INT32_MAX) != INT32_MIN) {
      ReportBadKey(key, "holds no usable whole number", std::to_string(defaultValue));
      return defaultValue;
    }
  }
  if (value >= min && value <= max) return value;
  if (clampHigh && value > max) {
    ReportBadKey(key, "holds " + std::to_string(value) + ", above the highest " + std::to_string(max),
                 std::to_string(max));
    return max;
  }
  ReportBadKey(
      key,
      "holds " + std::to_string(value) + ", outside " + std::to_string(min) + " to " + std::to_string(max),
      std::to_string(defaultValue));
  return defaultValue;
}
void PrefUtility::SetInt(std::string_view key, int32_t value) {
  if (PreferenceStore* s = Store()) s->SetInt(key, value);
}

float PrefUtility::GetFloat(std::string_view key, float defaultValue) {
  return GetFloat(key, defaultValue, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float PrefUtility::GetFloat(std::string_view key, float defaultValue, float min, float max) {
  PreferenceStore* s = Store();
  if (!s) return defaultValue;
  // NaN is never stored, so it marks what the store could not read as a finite float.
  const float value = s->GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (std::isnan(value)) {
    if (s->HasKey(key)) ReportBadKey(key, "holds no usable number", NumberText(defaultValue));
    return defaultValue;
  }
  if (value >= min && value <= max) return value;
  ReportBadKey(key, "holds " + NumberText(value) + ", outside " + NumberText(min) + " to " + NumberText(max),
               NumberText(defaultValue));
  return defaultValue;
}

void PrefUtility::SetFloat(std::string_view key, float value) {
  if (PreferenceStore* s = Store()) s->SetFloat(key, value);
}

bool PrefUtility::GetBool(std::string_view key, bool defaultValue) {
  return GetInt(key, defaultValue ? 1 : 0) > 0;
}
void PrefUtility::SetBool(std::string_view key, bool value) {
  SetInt(key, value ? 1 : 0);
}

float PrefUtility::GetMoney() {
  return GetFloat(PREF_MONEY, 15.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetMoney(float money) {
  SetFloat(PREF_MONEY, money);
}
float PrefUtility::GetRope() {
  return GetFloat(PREF_ROPE, 0.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetRope(float rope) {
  SetFloat(PREF_ROPE, rope);
}
float PrefUtility::GetTotalRope() {
  return GetFloat(PREF_TOTAL_ROPE, 0.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetTotalRope(float rope) {
  SetFloat(PREF_TOTAL_ROPE, rope);
}

int32_t PrefUtility::GetOfflineSeenAt() {
  return GetInt(PREF_OFFLINE_SEEN_AT, -1, 0, INT32_MAX, false);
}
void PrefUtility::SetOfflineSeenAt(int32_t seconds) {
  SetInt(PREF_OFFLINE_SEEN_AT, seconds);
}
float PrefUtility::GetOfflineIncome() {
  return GetFloat(PREF_OFFLINE_INCOME, 0.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetOfflineIncome(float perSecond) {
  SetFloat(PREF_OFFLINE_INCOME, perSecond);
}
float PrefUtility::GetOfflinePending() {
  return GetFloat(PREF_OFFLINE_PENDING, 0.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetOfflinePending(float amount) {
  SetFloat(PREF_OFFLINE_PENDING, amount);
}
int32_t PrefUtility::GetOfflineSeconds() {
  return GetInt(PREF_OFFLINE_SECONDS, 0, 0, INT32_MAX, false);
}
void PrefUtility::SetOfflineSeconds(int32_t seconds) {
  SetInt(PREF_OFFLINE_SECONDS, seconds);
}

float PrefUtility::GetMapArrivalRope(int32_t mapIndex) {
  return GetFloat(std::string(PREF_MAP_ARRIVAL_ROPE_) + std::to_string(mapIndex), 0.0f, 0.0f, kMaxAmount);
}
void PrefUtility::SetMapArrivalRope(int32_t mapIndex, float rope) {
  SetFloat(std::string(PREF_MAP_ARRIVAL_ROPE_) + std::to_string(mapIndex), rope);
}

bool PrefUtility::GetIsFirstPlay() {
  return GetBool(PREF_IS_FIRST_PLAY, true);
}
void PrefUtility::SetIsFirstPlay(bool status) {
  SetBool(PREF_IS_FIRST_PLAY, status);
}
bool PrefUtility::GetIsTutorialDone() {
  return GetBool(PREF_IS_TUTORIAL_DONE, false);
}
void PrefUtility::SetIsTutorialDone(bool status) {
  SetBool(PREF_IS_TUTORIAL_DONE, status);
}
bool PrefUtility::GetIsKnitTutorialDone() {
  return GetBool(PREF_IS_KNIT_TUTORIAL_DONE, false);
}
void PrefUtility::SetIsKnitTutorialDone(bool status) {
  SetBool(PREF_IS_KNIT_TUTORIAL_DONE, status);
}
bool PrefUtility::GetSoundState() {
  return GetBool(PREF_SOUND, true);
}
void PrefUtility::SetSoundState(bool state) {
  SetBool(PREF_SOUND, state);
}

bool PrefUtility::GetVibrationState() {
  const GameConfigManager* config = GameConfigManager::Instance;
  return GetBool(PREF_VIBRATION, config ? config->HapticDefaultAndroid : false);
}
void PrefUtility::SetVibrationState(bool state) {
  SetBool(PREF_VIBRATION, state);
}

int32_t PrefUtility::GetCurrentRopeSystem() {
  // Taken modulo the number of maps by its reader; a map change never stores a negative index.
  return GetInt(PREF_CURRENT_ROPE_SYSTEM, 0, 0, INT32_MAX, false);
}
void PrefUtility::SetCurrentRopeSystem(int32_t level) {
  SetInt(PREF_CURRENT_ROPE_SYSTEM, level);
}
int32_t PrefUtility::GetMapLevel() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  const int32_t last = levels && levels->RopeSystemCount() > 0 ? levels->RopeSystemCount() - 1 : INT32_MAX;
  return GetInt(PREF_MAP_UPGRADE_LEVEL, 0, 0, last, true);
}
void PrefUtility::SetMapLevel(int32_t level) {
  SetInt(PREF_MAP_UPGRADE_LEVEL, level);
}

int32_t PrefUtility::ActiveMapIndex() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystemIndex() : -1;
}

std::string PrefUtility::PrefixToMap(std::string_view key, int32_t mapIndex) {
  std::string full(key);
  if (mapIndex != 0) full += std::to_string(mapIndex);
  return full;
}

std::string PrefUtility::PrefixToCurrentMap(std::string_view key) {
  const int32_t map = ActiveMapIndex();
  // Before a map is chosen the per-map keys fall back to map 0; callers only use them after start-up.
  return PrefixToMap(key, map < 0 ? 0 : map);
}

namespace {

// The three per-map keys of one map, built once: the HUD and the rotor read them several times a second,
// and building the key text each time would allocate on every read.
struct MapKeys {
  int32_t map = -1;
  std::string add, merge, income;
};

// What the prices now in force allow an upgrade level to reach.
int32_t HighestLevel(int (GameConfigManager::*highest)() const) {
  const GameConfigManager* config = GameConfigManager::Instance;
  return config ? (config->*highest)() : GameConfigManager::kLevelLimit;
}

const MapKeys& CurrentMapKeys() {
  static MapKeys keys;
  const int32_t active = PrefUtility::ActiveMapIndex();
  const int32_t map = active < 0 ? 0 : active;
  if (keys.map != map) {
    keys.map = map;
    keys.add = PrefUtility::PrefixToMap(PrefUtility::PREF_ADD_ROPE_LEVEL, map);
    keys.merge = PrefUtility::PrefixToMap(PrefUtility::PREF_MERGE_LEVEL, map);
    keys.income = PrefUtility::PrefixToMap(PrefUtility::PREF_INCOME_UPGRADE_LEVEL, map);
  }
  return keys;
}

}  // namespace

int32_t PrefUtility::GetAddLevel() {
  return GetInt(CurrentMapKeys().add, 0, 0, HighestLevel(&GameConfigManager::HighestAddLevel), true);
}
void PrefUtility::SetAddLevel(int32_t level) {
  SetInt(CurrentMapKeys().add, level);
}
int32_t PrefUtility::GetMergeLevel() {
  return GetInt(CurrentMapKeys().merge, 0, 0, HighestLevel(&GameConfigManager::HighestMergeLevel), true);
}
void PrefUtility::SetMergeLevel(int32_t level) {
  SetInt(CurrentMapKeys().merge, level);
}
int32_t PrefUtility::GetIncomeLevel() {
  return GetInt(CurrentMapKeys().income, 0, 0, HighestLevel(&GameConfigManager::HighestIncomeLevel), true);
}
void PrefUtility::SetIncomeLevel(int32_t level) {
  SetInt(CurrentMapKeys().income, level);
}

bool PrefUtility::IsRateUsAsked() {
  return GetBool(PREF_RATE_US, false);
}
void PrefUtility::SetRateUsAsked(bool status) {
  SetBool(PREF_RATE_US, status);
}
bool PrefUtility::IsRateUsAccepted() {
  return GetBool(PREF_RATE_US_ACCEPTED, false);
}
void PrefUtility::SetRateUsAskedAccepted(bool status) {
  SetBool(PREF_RATE_US_ACCEPTED, status);
}

bool PrefUtility::GetKnitItemState(int32_t itemIndex) {
  if (itemIndex == 0) return true;
  return GetBool(std::string(PREF_KNITTING_ITEM_PREFIX_) + std::to_string(itemIndex), false);
}
void PrefUtility::SetKnitItemState(int32_t itemIndex, bool state) {
  SetBool(std::string(PREF_KNITTING_ITEM_PREFIX_) + std::to_string(itemIndex), state);
}

int32_t PrefUtility::GetGiftTimer() {
  return GetInt(PREF_GIFT_TIMER, -1, -1, kMaxGiftSeconds, false);
}
void PrefUtility::SetGiftTimer(int32_t time) {
  SetInt(PREF_GIFT_TIMER, time);
}
int32_t PrefUtility::GetGift() {
  return GetInt(PREF_GIFT, 0, 0, kMaxGifts, false);
}
void PrefUtility::SetGift(int32_t index) {
  SetInt(PREF_GIFT, index);
}

}  // namespace lumora
