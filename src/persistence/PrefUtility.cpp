#include "persistence/PrefUtility.h"

#include "engine/Log.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

PreferenceStore* Store() {
  return Services::Current().prefs;
}

}  // namespace

int32_t PrefUtility::GetInt(std::string_view key, int32_t defaultValue) {
  PreferenceStore* s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void PrefUtility::SetInt(std::string_view key, int32_t value) {
  if (PreferenceStore* s = Store()) s->SetInt(key, value);
}

float PrefUtility::GetFloat(std::string_view key, float defaultValue) {
  PreferenceStore* s = Store();
  return s ? s->GetFloat(key, defaultValue) : defaultValue;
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
  return GetFloat(PREF_MONEY, 15.0f);
}
void PrefUtility::SetMoney(float money) {
  SetFloat(PREF_MONEY, money);
}
float PrefUtility::GetRope() {
  return GetFloat(PREF_ROPE, 0.0f);
}
void PrefUtility::SetRope(float rope) {
  SetFloat(PREF_ROPE, rope);
}
float PrefUtility::GetTotalRope() {
  return GetFloat(PREF_TOTAL_ROPE, 0.0f);
}
void PrefUtility::SetTotalRope(float rope) {
  SetFloat(PREF_TOTAL_ROPE, rope);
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
  return GetInt(PREF_CURRENT_ROPE_SYSTEM, 0);
}
void PrefUtility::SetCurrentRopeSystem(int32_t level) {
  SetInt(PREF_CURRENT_ROPE_SYSTEM, level);
}
int32_t PrefUtility::GetMapLevel() {
  return GetInt(PREF_MAP_UPGRADE_LEVEL, 0);
}
void PrefUtility::SetMapLevel(int32_t level) {
  SetInt(PREF_MAP_UPGRADE_LEVEL, level);
}

int32_t PrefUtility::ActiveMapIndex() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  if (!levels || !levels->ActiveRopeSystem) return -1;
  return levels->ActiveRopeSystem->Index();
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

int32_t PrefUtility::GetAddLevel() { return GetInt(CurrentMapKeys().add, 0); }
void PrefUtility::SetAddLevel(int32_t level) { SetInt(CurrentMapKeys().add, level); }
int32_t PrefUtility::GetMergeLevel() { return GetInt(CurrentMapKeys().merge, 0); }
void PrefUtility::SetMergeLevel(int32_t level) { SetInt(CurrentMapKeys().merge, level); }
int32_t PrefUtility::GetIncomeLevel() { return GetInt(CurrentMapKeys().income, 0); }
void PrefUtility::SetIncomeLevel(int32_t level) { SetInt(CurrentMapKeys().income, level); }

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
  return GetInt(PREF_GIFT_TIMER, -1);
}
void PrefUtility::SetGiftTimer(int32_t time) {
  SetInt(PREF_GIFT_TIMER, time);
}
int32_t PrefUtility::GetGift() {
  return GetInt(PREF_GIFT, 0);
}
void PrefUtility::SetGift(int32_t index) {
  SetInt(PREF_GIFT, index);
}

}  // namespace lumora
