// The wallet, the preference keys behind it, and the settings flags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphics.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GlobalVariables.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/RopeSystemController.h"
#include "support/GameFixture.h"
#include "ui/MenuGlobals.h"
#include "ui/MenuSettings.h"

namespace lumora {
namespace {

using test::GameFixture;

// Runs the real game so that the wallet, the stored preferences and the labels can be compared
// after the same change.
class WalletTest : public GameFixture {};

TEST_F(WalletTest, FreshInstallReadsTheDefaults) {
  Boot();  // nothing has run yet: every key reads its default
  EXPECT_TRUE(PrefUtility::GetIsFirstPlay());
  EXPECT_FLOAT_EQ(PrefUtility::GetMoney(), 15);
  EXPECT_FLOAT_EQ(PrefUtility::GetRope(), 0);
  EXPECT_FLOAT_EQ(PrefUtility::GetTotalRope(), 0);
  EXPECT_TRUE(PrefUtility::GetSoundState());
  EXPECT_EQ(PrefUtility::GetCurrentRopeSystem(), 0);
  EXPECT_EQ(PrefUtility::GetMapLevel(), 0);
  EXPECT_EQ(PrefUtility::GetAddLevel(), 0);
  EXPECT_EQ(PrefUtility::GetMergeLevel(), 0);
  EXPECT_EQ(PrefUtility::GetIncomeLevel(), 0);
  EXPECT_EQ(PrefUtility::GetGiftTimer(), -1);
  EXPECT_EQ(PrefUtility::GetGift(), 0);
  // Item 0 is owned from the start; the other fourteen read as locked until something is stored.
  EXPECT_TRUE(PrefUtility::GetKnitItemState(0));
  for (int i = 1; i < 15; ++i) EXPECT_FALSE(PrefUtility::GetKnitItemState(i));
  game().Advance(0.1);
  EXPECT_FALSE(PrefUtility::GetIsFirstPlay()) << "false from the first start-up on";
}

// Map 0 uses the bare key and other maps append their index. The setters take no map, they write
// for the current one, so the 4 stored on map 0 must survive the 2 stored on map 1.
TEST_F(WalletTest, PerMapKeysNeverMix) {
  BootAndStart();
  EXPECT_EQ(PrefUtility::PrefixToMap(PrefUtility::PREF_ADD_ROPE_LEVEL, 0), "PREF_ADD_ROPE_LEVEL");
  EXPECT_EQ(PrefUtility::PrefixToMap(PrefUtility::PREF_ADD_ROPE_LEVEL, 2), "PREF_ADD_ROPE_LEVEL2");
  PrefUtility::SetAddLevel(4);
  EXPECT_EQ(Run("pref PREF_ADD_ROPE_LEVEL")["value"], 4);
  PrefUtility::SetCurrentRopeSystem(1);
  Run("restart");
  game().Advance(0.1);
  EXPECT_EQ(PrefUtility::GetAddLevel(), 0);
  PrefUtility::SetAddLevel(2);
  EXPECT_EQ(Run("pref PREF_ADD_ROPE_LEVEL1")["value"], 2);
  EXPECT_EQ(Run("pref PREF_ADD_ROPE_LEVEL")["value"], 4);
}

// Stored flags are integers: 2 reads as true and -1 as false, so the test is not simply for a
// value other than zero. Item 0 stays owned even when a 0 is stored for it.
TEST_F(WalletTest, BooleanCodingAndKnitItemZero) {
  BootAndStart();
  Services::Current().prefs->SetInt("PREF_SOUND", 2);
  EXPECT_TRUE(PrefUtility::GetSoundState());
  Services::Current().prefs->SetInt("PREF_SOUND", -1);
  EXPECT_FALSE(PrefUtility::GetSoundState());
  Services::Current().prefs->SetInt("PREF_KNITTING_ITEM_PREFIX_0", 0);
  EXPECT_TRUE(PrefUtility::GetKnitItemState(0));
  Services::Current().prefs->SetFloat("PREF_GIFT", 3.0f);
  EXPECT_EQ(PrefUtility::GetGift(), 0) << "a key stored with the other kind reads as its default";
}

// The balance starts at 15, so 15 + 1500 - 500 = 1015. totalSpend collects the negative amounts
// with their sign, and a change of zero touches neither total.
TEST_F(WalletTest, ChangesWriteThroughAndShow) {
  BootAndStart();
  CoinManager& w = *CoinManager::Instance;
  w.AddCoin(0);
  EXPECT_FLOAT_EQ(w.totalSpend, 0);
  EXPECT_FLOAT_EQ(w.totalEarn, 0);
  w.AddCoin(1500);
  w.AddCoin(-500);
  EXPECT_FLOAT_EQ(w.Money, 1015);
  EXPECT_FLOAT_EQ(PrefUtility::GetMoney(), 1015);
  EXPECT_FLOAT_EQ(w.totalEarn, 1500);
  EXPECT_FLOAT_EQ(w.totalSpend, -500);
  // 1.015 has no exact binary form and lies slightly below, so it rounds to 1.01.
  EXPECT_EQ(State()["labels"]["MenuGlobals.txtGold"], "$1.01k");
  // Spending lowers Rope to 12 - 5 = 7, while TotalRope adds up gains only and stays at 12.
  w.AddRope(12);
  w.AddRope(-5);
  EXPECT_FLOAT_EQ(w.Rope, 7);
  EXPECT_FLOAT_EQ(w.TotalRope, 12);
  EXPECT_FLOAT_EQ(PrefUtility::GetTotalRope(), 12);
  EXPECT_EQ(State()["labels"]["MenuGlobals.txtRope"], "7m");
}

// A refused change must leave both the field and the preference as they were, since a stored
// infinity or NaN would spoil every later sum.
TEST_F(WalletTest, NonFiniteChangesAreRefusedAndTheStoredBalanceSurvives) {
  BootAndStart();
  CoinManager& w = *CoinManager::Instance;
  const uint64_t mark = Log::NextNumber();
  w.AddCoin(std::numeric_limits<float>::infinity());
  w.AddCoin(std::nanf(""));
  // This one is accepted: 3e38 is still below the largest float, about 3.4e38. Only the second
  // makes the sum too large.
  w.AddCoin(3e38f);
  w.AddCoin(3e38f);  // the sum overflows
  w.AddRope(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isfinite(w.Money));
  EXPECT_FLOAT_EQ(PrefUtility::GetMoney(), w.Money);
  EXPECT_FLOAT_EQ(w.Rope, 0);
  EXPECT_TRUE(Logged("AddCoin refused", mark));
  EXPECT_TRUE(Logged("AddRope refused", mark));
}

// The remote file has to be written before the boot that reads it. AddRope then ignores the gain
// altogether, so neither the rope nor its stored total moves.
TEST_F(WalletTest, RopeIsNotCollectedWhileKnittingIsDisabled) {
  WriteDataFile("remote_config.json", R"({"IsKnitEnabled": false})");
  BootAndStart();
  CoinManager::Instance->AddRope(10);
  EXPECT_FLOAT_EQ(CoinManager::Instance->Rope, 0);
  EXPECT_FLOAT_EQ(PrefUtility::GetTotalRope(), 0);
  EXPECT_FALSE(State()["labels"].contains("MenuGlobals.txtRope")) << "the rope total is hidden";
  MenuGlobals::Instance->SetRope(3);
  EXPECT_EQ(MenuGlobals::Instance->txtRope->text, "3m") << "the hidden label is still kept up to date";
}

// Each click changes the stored preference and the flag in GlobalVariables together. Sound starts
// on and vibration off, so the first click has opposite effects on the two.
TEST_F(WalletTest, SettingsToggleAndRefreshTheFlags) {
  BootAndStart();
  MenuSettings& settings = *MenuSettings::Instance;
  settings.OnClick_ChangeSoundState();
  EXPECT_FALSE(PrefUtility::GetSoundState());
  EXPECT_FALSE(GlobalVariables::IsSoundActive);
  settings.OnClick_ChangeSoundState();
  EXPECT_TRUE(PrefUtility::GetSoundState());
  EXPECT_EQ(Run("pref PREF_SOUND")["value"], 1);
  EXPECT_FALSE(GlobalVariables::IsHapticActive) << "vibration defaults to the configuration's off";
  settings.OnClick_ChangeVibrationState();
  EXPECT_TRUE(GlobalVariables::IsHapticActive);
}

// With no vibration choice stored, the getter falls back on the configuration, so its answer
// depends on whether the remote values have arrived. A flag copied too early would keep the
// built-in off.
TEST_F(WalletTest, VibrationDefaultFollowsTheRemoteValueOnceLoaded) {
  WriteDataFile("remote_config.json", R"({"HapticDefaultAndroid": true})");
  BootAndStart();
  EXPECT_TRUE(PrefUtility::GetVibrationState());
  EXPECT_TRUE(GlobalVariables::IsHapticActive)
      << "the settings menu reads the flags again after the remote values";
}

}  // namespace
}  // namespace lumora
