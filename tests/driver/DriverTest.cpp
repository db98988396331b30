// The line protocol: answers, refusals the way a finger would meet them, restarts that keep progress.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "frame/CoinManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "support/GameFixture.h"
#include "ui/MenuSettings.h"

namespace lumora {
namespace {

using test::GameFixture;

class DriverTest : public GameFixture {
 protected:
  void SetUp() override { BootAndStart(); }
  // Looked up on each call, so no reference is kept from one scene to the next.
  GameObject& AdvertisingIndicator() { return *game().scene().FindRoot("MainCanvas")->Find("AdIndicator"); }
};

// Errors are matched by a fragment, so their full wording may change. "nan" has to fail as a
// number, whereas -1 and 1e9 parse and then fail on range. A path in place of a plain file name is
// refused for its form, not reported as a missing file.
TEST_F(DriverTest, BadInputIsAnsweredNeverFatal) {
  struct Case {
    const char* line;
    const char* error;  // a word the error must hold
  } cases[] = {
      {"", "empty"},
      {"frobnicate", "unknown command"},
      {"advance", "missing"},
      {"advance x", "bad number"},
      {"advance -1", "range"},
      {"advance 1e9", "range"},
      {"advance nan", "bad number"},
      {"press", "missing"},
      {"ad maybe", "unknown"},
      {"events x", "bad number"},
      {"log -3", "bad number"},
      {"\x01\x02", "unknown command"},
      {"file ../prefs.sqlite3", "bad file name"},
      {"file /etc/passwd", "bad file name"},
      {"down NoSuch.Thing", "unknown"},
      {"up", "missing"},
      {"restart 1e12", "range"},
  };
  for (const Case& c : cases) {
    auto a = Run(c.line);
    EXPECT_EQ(a["ok"], false) << c.line;
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a.dump();
  }
  // After all the refusals the same driver must still carry out a good command.
  EXPECT_EQ(Run("advance 0.5")["ok"], true);
}

TEST_F(DriverTest, ExtraOrWrongArgumentsAreRefusedWithTheCommandsForm) {
  struct Case {
    const char* line;
    const char* form;
  } cases[] = {
      {"advance 1 2 3", "advance SECONDS"},
      {"advance x", "advance SECONDS"},
      {"kill 60 more", "kill [AWAY]"},
      {"restart now", "restart [AWAY]"},
      {"quit please", "quit"},
      {"press MenuGame.OnClick_Sell twice", "press NAME"},
      {"down MenuGame.Touch 1", "down NAME [X Y]"},
      {"up MenuGame.Touch 1 2 3", "up NAME [X Y]"},
      {"ad finished now", "ad finished|skipped|failed|unavailable"},
      {"ad maybe", "ad finished|skipped|failed|unavailable"},
      {"events 0 9", "events [FROM]"},
      {"log 0 9", "log [FROM]"},
      {"pref PREF_MONEY PREF_ROPE", "pref KEY"},
      {"file lumora.log more", "file NAME"},
  };
  // Advancing by zero reads the clock without moving it, which makes the exact comparison after
  // the loop possible.
  const double before = Run("advance 0")["time"];
  const float money = CoinManager::Instance->Money;
  for (const Case& c : cases) {
    auto a = Run(c.line);
    EXPECT_EQ(a["ok"], false) << c.line;
    // The closing bracket is part of the match, so the form must be quoted whole and a longer one
    // that merely starts the same way fails.
    EXPECT_NE(a.value("error", "").find(std::string("(usage: ") + c.form + ")"), std::string::npos)
        << c.line << " -> " << a.dump();
  }
  // Nothing was half-done: no time passed, no restart lost the run, the driver goes on.
  EXPECT_EQ(Run("advance 0")["time"], before);
  EXPECT_EQ(CoinManager::Instance->Money, money);
  EXPECT_FALSE(driver().QuitRequested());
  EXPECT_EQ(Run("state")["ok"], true);
}

TEST_F(DriverTest, PressesMeetTheUiAsAFingerWould) {
  EXPECT_EQ(Run("press NoSuchThing.OnClick")["error"], "unknown");
  // The button exists but its panel is still closed, which is a different answer from a name that
  // was never there.
  EXPECT_EQ(Run("press MenuSettings.OnClick_ChangeSoundState")["error"], "hidden");
  MenuSettings::Instance->Panel->SetActive(true);
  EXPECT_TRUE(State()["buttons"].contains("MenuSettings.OnClick_Exit"));
  EXPECT_EQ(Run("press MenuSettings.OnClick_ChangeSoundState")["ok"], true);
  // The accepted press has switched the sound off, so the press went through to the setting and
  // was not merely acknowledged.
  EXPECT_EQ(State()["sound"], false);
  // An overlay on top of the panel takes the finger.
  AdvertisingIndicator().SetActive(true);
  EXPECT_EQ(Run("press MenuSettings.OnClick_ChangeSoundState")["error"], "covered");
  AdvertisingIndicator().SetActive(false);
  EXPECT_EQ(Run("press MenuSettings.OnClick_Exit")["ok"], true);
  // The exit press closed the panel, and its buttons leave the table along with it.
  EXPECT_FALSE(State()["buttons"].contains("MenuSettings.OnClick_Exit"));
}

TEST_F(DriverTest, RestartAndKillKeepEveryAcknowledgedChange) {
  // The second pass builds on what the first one left, so the kill is tested on a save that has
  // already been through a restart.
  for (const char* how : {"restart", "kill"}) {
    // Instance is read again on each pass because the pass before has restarted the game.
    CoinManager::Instance->AddCoin(100);
    PrefUtility::SetIncomeLevel(PrefUtility::GetIncomeLevel() + 1);
    DataAdsSystem ads = SaveSystem::ReadAdsSystem();
    ads.sellRope += 1;
    SaveSystem::SaveAdsSystem(ads);
    const float money = CoinManager::Instance->Money;
    const int income = PrefUtility::GetIncomeLevel();
    // Nothing asks for a save between the changes and this line. Each change must already be
    // stored when it returns, or the kill would lose it.
    ASSERT_EQ(Run(how)["ok"], true);
    // Gives the restarted game a few frames before its state is compared.
    Run("advance 0.2");
    auto s = State();
    EXPECT_EQ(s["money"], money) << how;
    EXPECT_EQ(s["incomeLevel"], income) << how;
    EXPECT_EQ(SaveSystem::ReadAdsSystem().sellRope, ads.sellRope) << how;
    EXPECT_EQ(s["gameState"], "GAME");
  }
}

TEST_F(DriverTest, PrefFileEventsAndLogAnswer) {
  // The key has no value until money is first written, and the answer is null, not zero.
  EXPECT_EQ(Run("pref PREF_MONEY")["value"], nullptr);
  CoinManager::Instance->AddCoin(1);
  // A new save starts with 15 coins, so adding one stores 16.
  EXPECT_EQ(Run("pref PREF_MONEY")["value"], 16.0);
  EXPECT_EQ(Run("pref PREF_IS_FIRST_PLAY")["value"], 0);
  EXPECT_EQ(Run("file no-such-file.json")["text"], nullptr);
  EXPECT_NE(Run("file lumora.log")["text"], nullptr);
  auto events = Run("events 0");
  ASSERT_EQ(events["ok"], true);
  EXPECT_TRUE(events["events"].is_array());
  auto log = Run("log 0");
  // Must hold before back() is called, since that is undefined on an empty array.
  ASSERT_FALSE(log["log"].empty());
  const uint64_t last = log["log"].back()["n"];
  // The argument is the first line number wanted, so one past the last line gives an empty list
  // and not an error.
  EXPECT_EQ(Run("log " + std::to_string(last + 1))["log"].size(), 0u);
}

}  // namespace
}  // namespace lumora
