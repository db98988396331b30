// Earnings while away through the whole game: the welcome-back popup after a restart or a kill, paid
// plain or doubled exactly once, nothing for a clock set back, the cap, and nothing at all by default.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"

#include "bonus/OfflineEarnings.h"
#include "frame/CoinManager.h"
#include "frame/OfflineEarningsRule.h"
#include "frame/TextUtility.h"
#include "rope/InputReelGroup.h"
#include "ui/HudTestKit.h"

namespace lumora {
namespace {

class OfflineEarningsTest : public test::HudFixture {
 protected:
  // Earnings while away on, and a ring that earns.
  void BootEarning() {
    BootWith(R"({"OfflineEarningsEnabled": true})");
    AddReels({3, 3, 2, 1});
    Run("advance 1");
    income_ = Map().MInputReelGroup->IncomePerSecond();
    ASSERT_GT(income_, 0.0f);
  }
  float Money() { return State()["money"]; }
  // What the rule pays for the absence the game stored with the amount (the leave and the return fall
  // anywhere inside their seconds, so a 600 s absence reads 600 or 601).
  float Expected(int64_t cap = 2 * 3600) {
    const int64_t seconds = PrefUtility::GetOfflineSeconds();
    const OfflineEarningsRule::Terms terms{true, 0.5, static_cast<double>(cap) / 3600.0, 60.0};
    return static_cast<float>(OfflineEarningsRule::Compute(terms, seconds, income_).amount);
  }
  void ExpectWelcome(const nlohmann::ordered_json& s, float amount) {
    ASSERT_FALSE(s["popup"].is_null());
    EXPECT_EQ(s["popup"]["type"], "UIOfflineEarnings");
    EXPECT_EQ(s["popup"]["texts"]["popup.TxtAmount"], "$" + TextUtility::MoneyToString(amount, "0"));
    EXPECT_EQ(s["popup"]["texts"]["popup.TxtMultiplierValue"], "X2");
    EXPECT_EQ(s["offline"], amount);
  }
  std::vector<nlohmann::ordered_json> OfflineEvents(uint64_t from) {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& e : game().platform().Analytics().EventsSince(from))
      if (e.name == "offline_earnings") found.push_back(HeadlessAnalytics::ToJson(e)["params"]);
    return found;
  }

  float income_ = 0.0f;
};

TEST_F(OfflineEarningsTest, WithTheDefaultsThereIsNoPopupAndNothingIsStored) {
  BootAndStart();
  AddReels({3, 3});
  ASSERT_EQ(Run("restart 3600")["ok"], true);
  Run("advance 1");
  const auto s = State();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_TRUE(s["offline"].is_null());
  EXPECT_TRUE(Run("pref PREF_OFFLINE_SEEN_AT")["value"].is_null());
}

TEST_F(OfflineEarningsTest, TenMinutesAwayPaysOnceWithCollect) {
  BootEarning();
  ASSERT_EQ(Run("restart 600")["ok"], true);
  Run("advance 0.5");
  const int seconds = PrefUtility::GetOfflineSeconds();
  EXPECT_GE(seconds, 600);
  EXPECT_LE(seconds, 601);
  const float amount = Expected();
  ExpectWelcome(State(), amount);
  const float before = Money();
  const uint64_t mark = NextEvent();
  ASSERT_EQ(Run("press popup.OnClick_Collect")["ok"], true);
  Run("advance 0.5");
  auto s = State();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_TRUE(s["offline"].is_null());
  EXPECT_FLOAT_EQ(s["money"].get<float>(), before + amount);
  const auto events = OfflineEvents(mark);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["seconds"], seconds);
  EXPECT_FLOAT_EQ(events[0]["amount"].get<float>(), amount);
  EXPECT_EQ(events[0]["doubled"], 0);
  // Back within the minimum: nothing more.
  Run("restart 30");
  Run("advance 0.5");
  s = State();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_FLOAT_EQ(s["money"].get<float>(), before + amount);
}

TEST_F(OfflineEarningsTest, DoubleAfterAFinishedAdvertisementPlainOnceAfterASkippedOne) {
  struct Case {
    const char* outcome;
    float factor;  // of the amount, once the popup is gone
  } cases[] = {{"finished", 2.0f}, {"skipped", 1.0f}};
  BootEarning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Run("restart 900");
    Run("advance 0.5");
    const float amount = Expected();
    ExpectWelcome(State(), amount);
    const float before = Money();
    const uint64_t mark = NextEvent();
    Run(std::string("ad ") + c.outcome);
    ASSERT_EQ(Run("press popup.OnClick_Claim")["ok"], true);
    Run("advance 0.5");
    auto s = State();
    const auto& ads = s["adsRequested"];
    EXPECT_EQ(ads.back(), OfflineEarnings::kPlacement);
    EXPECT_TRUE(Contains(EventNames(mark), "RW_Total"));
    EXPECT_TRUE(Contains(EventNames(mark), "RW_Offline_X2"));
    if (c.factor == 1.0f) {
      // A skipped advertisement leaves the popup open and pays nothing yet; COLLECT pays it plain.
      EXPECT_EQ(s["money"].get<float>(), before);
      ExpectWelcome(s, amount);
      ASSERT_EQ(Run("press popup.OnClick_Collect")["ok"], true);
      Run("advance 0.5");
      s = State();
    }
    EXPECT_TRUE(s["popup"].is_null());
    EXPECT_TRUE(s["offline"].is_null());
    EXPECT_FLOAT_EQ(s["money"].get<float>(), before + amount * c.factor);
    const auto events = OfflineEvents(mark);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["doubled"], c.factor == 2.0f ? 1 : 0);
    EXPECT_FLOAT_EQ(events[0]["amount"].get<float>(), amount * c.factor);
  }
}

TEST_F(OfflineEarningsTest, AKillWithThePopupOpenPaysAtTheNextStartAndOnlyOnce) {
  BootEarning();
  Run("restart 1200");
  Run("advance 0.5");
  const float amount = Expected();
  ExpectWelcome(State(), amount);
  const float before = Money();
  // Killed with the popup open, then away again: what was owed is still owed, no more and no less.
  ASSERT_EQ(Run("kill 600")["ok"], true);
  Run("advance 0.5");
  ExpectWelcome(State(), amount);
  EXPECT_EQ(Money(), before);
  Run("press popup.OnClick_Collect");
  Run("advance 0.5");
  EXPECT_FLOAT_EQ(Money(), before + amount);
  ASSERT_EQ(Run("kill 0")["ok"], true);
  Run("advance 0.5");
  const auto s = State();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_FLOAT_EQ(s["money"].get<float>(), before + amount);
}

TEST_F(OfflineEarningsTest, TheCapHoldsAndAClockSetBackPaysNothing) {
  BootEarning();
  Run("restart 10800");
  Run("advance 0.5");
  // Three hours away with a two-hour cap: two hours' worth.
  const float amount = State()["offline"];
  EXPECT_FLOAT_EQ(amount, static_cast<float>(0.5 * income_ * 7200.0));
  Run("press popup.OnClick_Collect");
  Run("advance 0.5");
  const float after = Money();
  const uint64_t from = Log::NextNumber();
  ASSERT_EQ(Run("restart -3600")["ok"], true);
  Run("advance 0.5");
  const auto s = State();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_TRUE(s["offline"].is_null());
  EXPECT_EQ(s["money"].get<float>(), after);
  EXPECT_TRUE(Logged("the clock went back", from));
}

// A map change reloads the scene and starts the game again a moment after it was last seen. A remote
// minimum below what the game can tell from being on screen (it notes that every few seconds) is refused,
// so no minimum makes a map change look like coming back; a real absence still pays.
class OfflineEarningsMinimumTest : public OfflineEarningsTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(OfflineEarningsMinimumTest, AMapChangeIsNoAbsence) {
  BootWith(std::string(R"({"OfflineEarningsEnabled": true, "IsNewMapEnable": true, "NewMapRopeLimit": 100,
                            "NewMapButtonShowLevel": 0, "OfflineEarningsMinSeconds": )") +
           GetParam() + "}");
  AddReels({3, 3, 2});
  // Seen with this ring's income, then a few seconds more, and on to map 1 and back.
  Run("advance 9.5");
  CoinManager::Instance->AddRope(150);
  Menu().RefreshUpgrades();
  ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
  Run("advance 4.5");
  ASSERT_EQ(State()["map"], 1);
  ASSERT_EQ(Run("press MenuGame.OnClick_PreviousMap")["ok"], true);
  Run("advance 1");
  auto s = State();
  ASSERT_EQ(s["map"], 0);
  EXPECT_TRUE(s["popup"].is_null()) << s["popup"].dump();
  EXPECT_TRUE(s["offline"].is_null());
  ASSERT_EQ(Run("restart 600")["ok"], true);
  Run("advance 0.5");
  EXPECT_FALSE(State()["offline"].is_null());
}

INSTANTIATE_TEST_SUITE_P(RemoteMinimums, OfflineEarningsMinimumTest, ::testing::Values("0", "1", "5", "10"));

}  // namespace
}  // namespace lumora
