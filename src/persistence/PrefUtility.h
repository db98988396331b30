#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lumora {

// Every scalar that must survive a restart, over the platform's preference store. No cache: each read
// goes to the store and each write lands there at once. Booleans are stored as 1/0 and read as > 0.
class PreferenceStore;

class PrefUtility {
 public:
  // The preference writes made while one lives land together or not at all.
  class Together {
   public:
    Together();
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;

   private:
    PreferenceStore* store_;
  };

  static constexpr std::string_view PREF_MONEY = "PREF_MONEY";
  static constexpr std::string_view PREF_ROPE = "PREF_ROPE";
  static constexpr std::string_view PREF_TOTAL_ROPE = "PREF_TOTAL_ROPE";
  static constexpr std::string_view PREF_IS_FIRST_PLAY = "PREF_IS_FIRST_PLAY";
  static constexpr std::string_view PREF_IS_TUTORIAL_DONE = "PREF_IS_TUTORIAL_DONE";
  static constexpr std::string_view PREF_IS_KNIT_TUTORIAL_DONE = "PREF_IS_KNIT_TUTORIAL_DONE";
  static constexpr std::string_view PREF_SOUND = "PREF_SOUND";
  static constexpr std::string_view PREF_VIBRATION = "PREF_VIBRATION";
  static constexpr std::string_view PREF_CURRENT_ROPE_SYSTEM = "PREF_CURRENT_ROPE_SYSTEM";
  static constexpr std::string_view PREF_MAP_UPGRADE_LEVEL = "PREF_MAP_UPGRADE_LEVEL";
  static constexpr std::string_view PREF_ADD_ROPE_LEVEL = "PREF_ADD_ROPE_LEVEL";
  static constexpr std::string_view PREF_MERGE_LEVEL = "PREF_MERGE_LEVEL";
  static constexpr std::string_view PREF_INCOME_UPGRADE_LEVEL = "PREF_INCOME_UPGRADE_LEVEL";
  static constexpr std::string_view PREF_RATE_US = "PREF_RATE_US";
  static constexpr std::string_view PREF_RATE_US_ACCEPTED = "PREF_RATE_US_ACCEPTED";
  static constexpr std::string_view PREF_KNITTING_ITEM_PREFIX_ = "PREF_KNITTING_ITEM_PREFIX_";
  static constexpr std::string_view PREF_GIFT_TIMER = "PREF_GIFT_TIMER";
  static constexpr std::string_view PREF_GIFT = "PREF_GIFT";
  // Followed by the map index: the total rope collected when the player first reached that map.
  static constexpr std::string_view PREF_MAP_ARRIVAL_ROPE_ = "PREF_MAP_ARRIVAL_ROPE_";
  // Earnings while away: when the game was last seen on screen (wall-clock seconds from kOfflineEpoch),
  // the income per second then, and the amount still to be collected with the absence it pays for.
  static constexpr std::string_view PREF_OFFLINE_SEEN_AT = "PREF_OFFLINE_SEEN_AT";
  static constexpr std::string_view PREF_OFFLINE_INCOME = "PREF_OFFLINE_INCOME";
  static constexpr std::string_view PREF_OFFLINE_PENDING = "PREF_OFFLINE_PENDING";
  static constexpr std::string_view PREF_OFFLINE_SECONDS = "PREF_OFFLINE_SECONDS";
  // 2020-01-01 UTC: a 32-bit preference counts seconds from it until 2088.
  static constexpr double kOfflineEpoch = 1577836800.0;

  // Every read checks the stored value against its key's range: a value out of it (or one the store cannot
  // read as the key's kind) is named in one log line and the default is used instead; an upgrade level
  // above what the map's prices allow is clamped to the highest one they do.
  // Money and rope: any finite amount the wallet could have reached, never a negative one.
  static constexpr float kMaxAmount = std::numeric_limits<float>::max();
  // The longest gift-box countdown the configuration allows.
  static constexpr int32_t kMaxGiftSeconds = 86400;
  // A gift every five minutes for ten years.
  static constexpr int32_t kMaxGifts = 1000000;

  static float GetMoney();
  static void SetMoney(float money);
  static float GetRope();
  static void SetRope(float rope);
  static float GetTotalRope();
  static void SetTotalRope(float rope);
  // -1 when the game was never seen with earnings while away on.
  static int32_t GetOfflineSeenAt();
  static void SetOfflineSeenAt(int32_t seconds);
  static float GetOfflineIncome();
  static void SetOfflineIncome(float perSecond);
  // 0 when nothing is waiting.
  static float GetOfflinePending();
  static void SetOfflinePending(float amount);
  static int32_t GetOfflineSeconds();
  static void SetOfflineSeconds(int32_t seconds);
  static float GetMapArrivalRope(int32_t mapIndex);
  static void SetMapArrivalRope(int32_t mapIndex, float rope);

  static bool GetIsFirstPlay();
  static void SetIsFirstPlay(bool status);
  static bool GetIsTutorialDone();
  static void SetIsTutorialDone(bool status);
  static bool GetIsKnitTutorialDone();
  static void SetIsKnitTutorialDone(bool status);
  static bool GetSoundState();
  static void SetSoundState(bool state);
  // The default is the configuration's HapticDefaultAndroid at the moment of reading.
  static bool GetVibrationState();
  static void SetVibrationState(bool state);

  static int32_t GetCurrentRopeSystem();
  static void SetCurrentRopeSystem(int32_t level);
  static int32_t GetMapLevel();
  static void SetMapLevel(int32_t level);

  // Per map: the active map's index is appended to the key, except for map 0.
  static int32_t GetAddLevel();
  static void SetAddLevel(int32_t level);
  static int32_t GetMergeLevel();
  static void SetMergeLevel(int32_t level);
  static int32_t GetIncomeLevel();
  static void SetIncomeLevel(int32_t level);

  static bool IsRateUsAsked();
  static void SetRateUsAsked(bool status);
  static bool IsRateUsAccepted();
  static void SetRateUsAskedAccepted(bool status);

  static bool GetKnitItemState(int32_t itemIndex);
  static void SetKnitItemState(int32_t itemIndex, bool state);

  static int32_t GetGiftTimer();
  static void SetGiftTimer(int32_t time);
  static int32_t GetGift();
  static void SetGift(int32_t index);

  // The map whose per-map keys are in use; -1 when no map is active yet.
  static int32_t ActiveMapIndex();
  static std::string PrefixToCurrentMap(std::string_view key);
  static std::string PrefixToMap(std::string_view key, int32_t mapIndex);

 private:
  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static int32_t GetInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max, bool clampHigh);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue);
  static float GetFloat(std::string_view key, float defaultValue, float min, float max);
  static void SetFloat(std::string_view key, float value);
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
};

}  // namespace lumora
