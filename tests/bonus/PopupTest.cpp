// The popup factory and the offer popups in the running game: texts of every offer, the claim and close
// paths, which popup counts as open, the real-time spacing, the rate-us prompt and the mini popups.
#include <gtest/gtest.h>

#include <string>

#include "bonus/BonusManager.h"
#include "bonus/FactoryPopup.h"
#include "bonus/UIBaseMiniPopup.h"
#include "bonus/UIKnittingOffer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "knitting/MenuKnitting.h"
#include "knitting/UIMyDress.h"
#include "knitting/UIMyDressElement.h"
#include "ui/HudTestKit.h"

namespace lumora {
namespace {

// Opens popups through the factory in a booted headless game and checks them by the texts and
// types in the state answer, by named button presses, and by the events and log lines they leave.
// Claim() and Close() hand the factory callbacks that count into the fixture, so a test can tell a
// claim from a close. Tests that loop over several popups remove one and run a frame before the
// next, because the state answer describes a single popup.
class PopupTest : public test::HudFixture {
 protected:
  FactoryPopup& Factory() { return *FactoryPopup::Instance; }
  nlohmann::ordered_json Popup() { return State()["popup"]; }
  std::string Text(const char* label) {
    auto p = Popup();
    if (p.is_null() || !p["texts"].contains(label)) return "<none>";
    return p["texts"][label];
  }
  int claims = 0;
  int closes = 0;
  UIBaseBonusFullPopup* claimed = nullptr;
  PopupClaimCallback Claim() {
    return [this](UIBaseBonusFullPopup* p) {
      ++claims;
      claimed = p;
    };
  }
  PopupCloseCallback Close() {
    return [this] { ++closes; };
  }
};

TEST_F(PopupTest, XMoneyOfferShowsItsMultiplierAndTime) {
  BootAndStart();
  // Marked before the popup opens, so that names[0] below is the first event the popup itself
  // causes.
  const uint64_t mark = NextEvent();
  Factory().XMoneyPopup(Claim(), Close(), 3, 30);
  auto p = Popup();
  EXPECT_EQ(p["type"], "UIBaseBonusFullPopup");
  EXPECT_EQ(p["template"], "Prf2xMoneyFirstOfferPopup");
  EXPECT_EQ(Text("popup.TxtMultiplierValue"), "X3");
  EXPECT_EQ(Text("popup.TxtTimeValue"), "30 sec");
  const auto names = EventNames(mark);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "popup_shown");
  EXPECT_TRUE(Contains(names, "Offer_Popup_Shown"));
  EXPECT_FALSE(Factory().IsLastPopupExtraRope);
}

TEST_F(PopupTest, AutoClickOfferTexts) {
  struct Case {
    bool hold;
    int multiplier;
    const char* value;
    bool x5;
    const char* title;
    const char* description;
  };
  // Multiplier 1 shows an empty value and the plain icon, multiplier 5 shows X5 with its own icon;
  // the hold flag changes the wording.
  const Case cases[] = {{false, 1, "", false, "AUTO CLICK", "AUTO CLICK FOR"},
                        {false, 5, "X5", true, "AUTO CLICK", "AUTO CLICK FOR"},
                        {true, 1, "", false, "AUTO HOLD", "AUTO HOLD FOR"}};
  BootAndStart();
  for (const Case& c : cases) {
    GameConfigManager::Instance->IsHoldEnable = c.hold;
    GameObject* popup = Factory().AutoClickPopup(Claim(), Close(), c.multiplier, 60);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Popup()["type"], "UIAutoClickOffer");
    EXPECT_EQ(Text("popup.TxtMultiplierValue"), c.value) << c.multiplier;
    EXPECT_EQ(Text("popup.TxtTitle"), c.title);
    EXPECT_EQ(Text("popup.TxtDescription"), c.description);
    EXPECT_EQ(popup->Find("Window/X5Icon")->activeSelf(), c.x5);
    EXPECT_EQ(popup->Find("Window/Icon")->activeSelf(), !c.x5);
    game().scene().Destroy(*popup);
    game().Frame();
  }
}

// Every timed offer reads top-down as one sentence: multiplier, what it does, for how long.
TEST_F(PopupTest, TimedOffersReadTopDown) {
  BootAndStart();
  using Make = GameObject* (FactoryPopup::*)(PopupClaimCallback, PopupCloseCallback, int, int);
  const Make makers[] = {&FactoryPopup::XMoneyPopup, &FactoryPopup::AutoClickPopup,
                         &FactoryPopup::XSpeedPopup, &FactoryPopup::SpecialRopeAddPopup};
  for (Make make : makers) {
    GameObject* popup = (Factory().*make)(Claim(), Close(), 3, 30);
    ASSERT_NE(popup, nullptr);
    const std::string name = Popup()["template"];
    const float multiplier = UIRectOf(*popup->Find("Window/TxtMultiplierValue")).Center().y;
    const Rect description = UIRectOf(*popup->Find("Window/TxtDescription"));
    const Rect time = UIRectOf(*popup->Find("Window/TxtTimeValue"));
    // Y grows upwards, so y + height is a top edge. The multiplier is compared by its centre, so
    // its box may still overlap the description, while the description and the time must not
    // overlap.
    EXPECT_GT(multiplier, description.y + description.height) << name;
    EXPECT_GT(description.y, time.y + time.height) << name;
    game().scene().Destroy(*popup);
    game().Frame();
  }
}

TEST_F(PopupTest, KnittingMoreOfferGrowsByHalfTheValuePerStep) {
  // The value is 500m * (1 + (multiplier - 1) / 2): 500m at 1, 750m at 2 and 1000m at 3.
  const std::pair<int, const char*> cases[] = {{1, "+500m"}, {2, "+750m"}, {3, "+1000m"}};
  BootAndStart();
  for (const auto& [multiplier, text] : cases) {
    bool home = false;
    // The extra callback writes to a local of this round, so the popup has to be done with before
    // the round ends; the press on ReturnHome closes it.
    Factory().KnittingMoreOffer(
        Claim(), Close(), [&home] { home = true; }, multiplier);
    EXPECT_EQ(Popup()["type"], "UIKnittingMoreOffer");
    EXPECT_EQ(Text("popup.TxtMultiplierValue"), text);
    ASSERT_EQ(Run("press popup.OnClick_ReturnHome")["ok"], true);
    EXPECT_TRUE(home);
    EXPECT_FALSE(Factory().IsPopUpActive());
    game().Frame();
  }
}

TEST_F(PopupTest, ExtraRopeAndRopeOffersShowTheLevelAndItsGain) {
  BootAndStart();
  // The expected gain comes from the running configuration, so tuning the income does not break
  // the test. Levels count from 0 here and from 1 on screen: 4 reads "Level 5".
  const auto gain = [](int level) {
    return "$" +
           TextUtility::MoneyToString(GameConfigManager::Instance->GetMoneyPointSingleRopeGain(level, 0),
                                      "0.0") +
           "/s";
  };
  GameObject* extra = Factory().ExtraRopeOfferAfterMerge(Claim(), Close(), 2, 4);
  EXPECT_TRUE(Factory().IsLastPopupExtraRope);
  EXPECT_EQ(Text("popup.TxtLevel"), "Level 5");
  EXPECT_EQ(Text("popup.TxtGain"), gain(4));
  EXPECT_EQ(Text("popup.TxtMultiplierValue"), "X2");
  EXPECT_EQ(Text("popup.TxtTimeValue"), "<none>");
  game().scene().Destroy(*extra);
  game().Frame();

  Factory().RopePopup(Claim(), Close(), 11);
  // Opening another kind of popup clears the flag the extra rope offer set.
  EXPECT_FALSE(Factory().IsLastPopupExtraRope);
  EXPECT_EQ(Popup()["type"], "UIRopeOffer");
  EXPECT_EQ(Text("popup.TxtGain"), gain(11));
  EXPECT_EQ(Text("popup.TxtMultiplierValue"), "<none>");
}

TEST_F(PopupTest, KnittingOfferShowsTheSetOfItsSizeWithTheLockedGarments) {
  BootAndStart();
  ASSERT_NE(MenuKnitting::Instance, nullptr);
  const std::vector<UIMyDressElement*> locked = MenuKnitting::Instance->UIMyDress->GetLockedItems();
  // The loops below index three garments for either size, so fewer locked ones would read past the
  // end.
  ASSERT_GE(locked.size(), 3u);
  for (int count : {2, 3}) {
    GameObject* popup = Factory().KnittingPopup(Claim(), Close(), count);
    auto* offer = popup->GetComponent<UIKnittingOffer>();
    EXPECT_EQ(offer->objSet2->activeSelf(), count == 2);
    EXPECT_EQ(offer->objSet3->activeSelf(), count == 3);
    // Both image sets are filled from the start of the same list whatever the count is; the count
    // decides which set is visible.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(offer->imgSet3[i]->sprite, locked[i]->ImgFrontImage->sprite) << i;
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(offer->imgSet2[i]->sprite, locked[i]->ImgFrontImage->sprite) << i;
    game().scene().Destroy(*popup);
    game().Frame();
  }
}

TEST_F(PopupTest, ClaimLeavesThePopupOpenAndTheCloseButtonComesAfterItsDelay) {
  BootAndStart();
  Factory().XSpeedPopup(Claim(), Close(), 4, 60);
  // The button stays hidden until PopupExitBtnDelay has passed, and until then the driver refuses
  // the press.
  EXPECT_EQ(Run("press popup.OnClick_Close")["error"], "hidden");
  ASSERT_EQ(Run("press popup.OnClick_Claim")["ok"], true);
  EXPECT_EQ(claims, 1);
  EXPECT_NE(claimed, nullptr);
  EXPECT_TRUE(Factory().IsPopUpActive());
  // The HUD under the popup takes no finger.
  EXPECT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["error"], "covered");
  Run("advance " + std::to_string(GameConfigManager::Instance->PopupExitBtnDelay + 0.1));
  const uint64_t mark = NextEvent();
  ASSERT_EQ(Run("press popup.OnClick_Close")["ok"], true);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Contains(EventNames(mark), "Offer_Popup_Closed"));
  EXPECT_FALSE(Factory().IsPopUpActive());
  EXPECT_TRUE(Popup().is_null());
}

TEST_F(PopupTest, OnlyTheLastRecordedPopupCountsAsOpen) {
  BootAndStart();
  GameObject* older = Factory().SpecialRopeAddPopup(Claim(), Close(), 2, 30);
  GameObject* newer = Factory().XMoneyPopup(Claim(), Close(), 3, 30);
  // The loading bar comes from the same factory but is not recorded, so the newer offer stays the
  // last popup.
  Factory().LoadingBarNewMap();
  EXPECT_EQ(Factory().LastPopup(), newer);
  game().scene().Destroy(*newer);
  game().Frame();
  // With the recorded popup destroyed the factory reports none open, although the older one is
  // still active in the scene.
  EXPECT_FALSE(Factory().IsPopUpActive());
  EXPECT_TRUE(older->activeInHierarchy());
}

TEST_F(PopupTest, PopupSpacingCountsRealTimeFromTheAppStart) {
  BootAndStart();
  const double started = Time::realtimeSinceStartup();
  // How long the start took is not fixed, so the expectation is worked out from the clock instead
  // of assuming the spacing is still running.
  EXPECT_EQ(Factory().CanShowPopup(42), started > 42);
  Run("advance 43");
  EXPECT_TRUE(Factory().CanShowPopup(42));
  // Showing the prompt starts the spacing again, so 42 s have to pass from here: 41.9 s is too
  // early, 41.9 + 0.2 = 42.1 s is enough.
  Factory().RateUs();
  EXPECT_FALSE(Factory().CanShowPopup(42));
  // A paused game does not stop the clock.
  Time::SetTimeScale(0.0f);
  Run("advance 41.9");
  EXPECT_FALSE(Factory().CanShowPopup(42));
  Run("advance 0.2");
  EXPECT_TRUE(Factory().CanShowPopup(42));
  Time::SetTimeScale(1.0f);
}

TEST_F(PopupTest, RateUsOpensTheStorePageOnceAccepted) {
  BootAndStart();
  Factory().RateUs();
  EXPECT_EQ(Popup()["type"], "RateUs");
  EXPECT_TRUE(Factory().IsPopUpActive());
  const uint64_t mark = Log::NextNumber();
  ASSERT_EQ(Run("press RateUs.OnClick_Rate")["ok"], true);
  EXPECT_TRUE(Logged("Open store page: https://example.invalid/lumora/store", mark));
  EXPECT_TRUE(PrefUtility::IsRateUsAccepted());
  EXPECT_FALSE(Factory().IsPopUpActive());
  game().Frame();
  // Having accepted does not stop a direct call: the close press below needs a second prompt to be
  // open.
  Factory().RateUs();
  ASSERT_EQ(Run("press RateUs.OnClick_Close")["ok"], true);
  EXPECT_TRUE(Popup().is_null());
}

TEST_F(PopupTest, AMissingTemplateIsLoggedAndRecordsNothing) {
  BootAndStart();
  Factory().PrfRopeOfferPopup = nullptr;
  const uint64_t mark = Log::NextNumber();
  // The call returns null and the log names the empty field, so a caller has to be ready to get no
  // popup.
  EXPECT_EQ(Factory().RopePopup(Claim(), Close(), 11), nullptr);
  EXPECT_TRUE(Logged("PrfRopeOfferPopup", mark));
  EXPECT_FALSE(Factory().IsPopUpActive());
}

TEST_F(PopupTest, MiniPopupsTextsAndTimeouts) {
  BootAndStart();
  GameObject& holder = game().scene().CreateObject("Minis");
  auto& money = holder.AddComponent<UIMiniPopupX2Money>();
  // Built by hand without a template, so the label the popup writes to must be wired before
  // Initialize.
  money.TxtDescription = &holder.CreateChild("Text").AddComponent<lumora::Text>();
  int clicked = 0;
  money.Initialize([&clicked](UIBaseMiniPopup*) { ++clicked; }, nullptr, {3});
  EXPECT_EQ(money.TxtDescription->text, "X3 MONEY\n30SEC");
  EXPECT_TRUE(money.IsInitialized);
  money.OnClick();
  EXPECT_EQ(clicked, 1);
  EXPECT_FALSE(money.BreakTimeout());
  BonusManager::Instance->IsMoneyXActive = true;
  EXPECT_TRUE(money.BreakTimeout());

  auto& special = holder.AddComponent<UIMiniPopupSpecialRope>();
  EXPECT_FALSE(special.BreakTimeout());
  FillSlots();
  EXPECT_TRUE(special.BreakTimeout());
  auto& extra = holder.AddComponent<UIMiniPopupExtraRopeOffer>();
  // The label is borrowed from the money popup, whose text has been checked by now. The slots are
  // still full from the step above when the timeout is asked for.
  extra.TxtLevel = money.TxtDescription;
  extra.Initialize(nullptr, nullptr, {4});
  EXPECT_EQ(extra.TxtLevel->text, "Level 5");
  EXPECT_TRUE(extra.BreakTimeout());
}

}  // namespace
}  // namespace lumora
