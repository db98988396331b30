// The gift box: when it shows up, its countdown and how it resumes after a restart, the reel-design and
// money gifts, and that a gift opened just before the game ends is neither lost nor repeated.
#include <gtest/gtest.h>

#include <string>

#include "BonusTestKit.h"
#include "bonus/UIGiftButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

class GiftButtonTest : public test::BonusFixture {
 protected:
  static constexpr const char* kTap = "UIGiftButton.OnTapButton";

  // No reels: the wallet moves only by the gifts.
  void BootQuiet(const std::string& extra = "") {
    BootWith(R"({"PopUpTimeFirst": 9999, "RateUsPopupAsTime": 9999)" + extra + "}");
  }
  Json Gift() { return State()["gift"]; }
  std::string Timer() {
    const Json labels = State()["labels"];
    return labels.contains("UIGiftButton.TxtTimer") ? labels["UIGiftButton.TxtTimer"].get<std::string>()
                                                    : "<hidden>";
  }
  bool Tappable() {
    const Json buttons = State()["buttons"];
    return buttons.contains(kTap) && buttons[kTap] == true;
  }
  // Checked on the component every frame: a whole driver state per frame would be slow over minutes.
  bool WaitUntilReady(double seconds) {
    std::vector<UIGiftButton*> found;
    for (const auto& root : game().scene().roots()) root->GetComponentsInChildren<UIGiftButton>(found, true);
    if (found.empty()) return false;
    const UIGiftButton& gift = *found.front();
    return AdvanceUntil([&gift] { return gift.State() == UIGiftButton::eState::READY; }, seconds) &&
           Tappable();
  }
  // Plays the box's whole cycle once: waits for it, taps it and lets the gift's animation end.
  void OpenOneGift(double wait = 30) {
    ASSERT_TRUE(WaitUntilReady(wait));
    ASSERT_TRUE(Run(std::string("press ") + kTap)["ok"]);
    ASSERT_TRUE(AdvanceUntil([this] { return Gift()["state"] != "OPENING"; }, 5));
  }
};

TEST_F(GiftButtonTest, OnAFreshInstallTheBoxComesAfterSixtySecondsAndIsReadyFiveMinutesLater) {
  BootQuiet();
  EXPECT_EQ(Gift()["state"], "NEVER_STARTED");
  game().Advance(59.7);
  EXPECT_EQ(Timer(), "<hidden>");
  game().Advance(0.5);
  EXPECT_EQ(Gift()["state"], "COUNTING");
  EXPECT_EQ(Timer(), "05:00");
  EXPECT_FALSE(Tappable());
  // The countdown starts once the box has popped in.
  game().Advance(1.2);
  EXPECT_EQ(Timer(), "04:59");
  EXPECT_EQ(PrefUtility::GetGiftTimer(), 299);
  game().Advance(298.7);
  EXPECT_FALSE(Tappable());
  game().Advance(0.5);
  EXPECT_TRUE(Tappable());
  EXPECT_EQ(Timer(), "READY!");
  EXPECT_EQ(Gift()["state"], "READY");
}

TEST_F(GiftButtonTest, TheFirstThreeGiftsAreReelDesignsAndTheNextOnesMoney) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxSecondTime": 1, "GiftBoxTimer": 3)");
  struct Case {
    int reelSkin;
    float money;
  };
  const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {3, 200}, {3, 300}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float before = CoinManager::Instance->Money;
    const uint64_t mark = NextEvent();
    OpenOneGift();
    EXPECT_EQ(State()["reelSkin"], cases[i].reelSkin) << i;
    EXPECT_NEAR(CoinManager::Instance->Money - before, cases[i].money, 0.5f) << i;
    EXPECT_EQ(Gift()["gifts"], static_cast<int>(i) + 1) << i;
    bool reported = false;
    for (const Json& e : EventsSince(mark))
      if (e["name"] == "money" && e["params"]["source"] == "Gift_Box") {
        reported = true;
        EXPECT_EQ(e["params"]["amount"], cases[i].money) << i;
      }
    EXPECT_EQ(reported, cases[i].money > 0) << i;
    if (cases[i].money > 0) {
      EXPECT_EQ(Timer(), i == 3 ? "$200" : "$300");
    }
  }
}

TEST_F(GiftButtonTest, ReadyGoesWithTheTapNotAMomentAfterTheBox) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxTimer": 2)");
  ASSERT_TRUE(WaitUntilReady(10));
  ASSERT_TRUE(Run(std::string("press ") + kTap)["ok"]);
  for (int step = 0; step < 100 && Gift()["state"] == "OPENING"; ++step) {
    ASSERT_NE(Timer(), "READY!") << "step " << step;
    game().Advance(0.05);
  }
  EXPECT_NE(Gift()["state"], "OPENING");
}

TEST_F(GiftButtonTest, AfterAGiftTheNextBoxComesFifteenSecondsLaterWithAFreshCountdown) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxTimer": 300)");
  OpenOneGift(302);
  EXPECT_EQ(Gift()["state"], "WAITING");
  EXPECT_EQ(Gift()["timer"], 300);
  game().Advance(14.5);
  EXPECT_EQ(Timer(), "<hidden>");
  game().Advance(1.0);
  EXPECT_EQ(Timer(), "05:00");
}

TEST_F(GiftButtonTest, ARestartResumesTheCountdownOrTheReadyBoxAtOnce) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1)");
  game().Advance(1.5 + 180.0);
  EXPECT_EQ(Timer(), "02:00");
  Run("restart");
  game().Advance(0.3);
  EXPECT_EQ(Timer(), "02:00");
  EXPECT_EQ(Gift()["state"], "COUNTING");
  ASSERT_TRUE(WaitUntilReady(121));
  Run("restart");
  game().Advance(0.6);  // the box pops in first
  EXPECT_TRUE(Tappable());
  EXPECT_EQ(Timer(), "READY!");
}

// The gift is the player's from the tap: the burst and the coins only show it.
TEST_F(GiftButtonTest, AGiftOpenedJustBeforeTheGameIsKilledIsNeitherLostNorRepeated) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxSecondTime": 1, "GiftBoxTimer": 3)");
  // Three reel gifts first, so the next one is money.
  for (int i = 0; i < 3; ++i) OpenOneGift();
  for (const double afterTap : {0.0, 0.1, 0.8}) {
    ASSERT_TRUE(WaitUntilReady(10));
    const int gifts = Gift()["gifts"];
    const float before = CoinManager::Instance->Money;
    ASSERT_TRUE(Run(std::string("press ") + kTap)["ok"]);
    game().Advance(afterTap);
    Run("kill");
    game().Advance(0.3);
    EXPECT_FALSE(Tappable()) << afterTap;
    EXPECT_EQ(Gift()["gifts"], gifts + 1) << afterTap;
    EXPECT_EQ(Gift()["timer"], 3) << afterTap;
    EXPECT_NEAR(CoinManager::Instance->Money - before, 100.0f * static_cast<float>(gifts - 1), 0.5f)
        << afterTap;
  }
}

TEST_F(GiftButtonTest, AGiftStillPaysWhenTheGameScreenIsLeftWhileItOpens) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxSecondTime": 1, "GiftBoxTimer": 3)");
  for (int i = 0; i < 3; ++i) OpenOneGift();
  ASSERT_TRUE(WaitUntilReady(10));
  const float before = CoinManager::Instance->Money;
  ASSERT_TRUE(Run(std::string("press ") + kTap)["ok"]);
  game().Advance(0.1);
  MainLevelManager::Instance->ToKnittingSystem();
  game().Advance(3);
  EXPECT_NEAR(CoinManager::Instance->Money - before, 200.0f, 0.5f);
  MainLevelManager::Instance->ToRopeSystem();
  ASSERT_TRUE(WaitUntilReady(10));
  EXPECT_EQ(Gift()["gifts"], 4);
}

TEST_F(GiftButtonTest, LeavingTheGameScreenWhileTheBoxPopsInResumesTheCountdownOnReturn) {
  BootQuiet(R"(, "GiftBoxFirstTime": 1, "GiftBoxTimer": 3)");
  const uint64_t since = Log::NextNumber();
  // The box pops in during the second after its wait; the screen goes while its tween still runs.
  game().Advance(1.1);
  MainLevelManager::Instance->ToKnittingSystem();
  game().Advance(1);
  MainLevelManager::Instance->ToRopeSystem();
  EXPECT_TRUE(WaitUntilReady(10));
  for (const auto& line : Log::Since(since)) EXPECT_FALSE(line.isError) << line.text;
}

}  // namespace
}  // namespace lumora
