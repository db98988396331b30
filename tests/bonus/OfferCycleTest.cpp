// The offer cycle in the running game: the bonus buttons of a first play, the first offer, the order the
// offers come in and how they grow, the configured order and its fallbacks, skipped kinds, knitting mode,
// the rate-us prompt, and what each answer asks for and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BonusTestKit.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using Offer = BonusManager::eOffer;

class OfferCycleTest : public test::BonusFixture {
 protected:
  // Walks the search from `record`, each found offer declined; the kinds it offered.
  std::vector<int> Declining(DataAdsSystem record, size_t count) {
    std::vector<int> kinds;
    for (size_t i = 0; i < count; ++i) {
      // GetNextOffer is called directly here, so the test itself puts the counter back to zero to
      // give each search the same start.
      Bonus().getOfferCounter = 0;
      const auto next = Bonus().GetNextOffer(record, false);
      if (!next) break;
      kinds.push_back(next->popup);
      // The found record starts the next search, so the variants chosen so far carry along.
      record = *next;
    }
    return kinds;
  }
};

TEST_F(OfferCycleTest, AFirstPlayUnlocksAButtonEveryThirtySecondsAndOffersAutoClickAtNinety) {
  BootAndStart();
  // An empty rotor unlocks no button, as the next test shows, so play has to be under way before
  // the first check.
  ASSERT_TRUE(Press("MenuGame.UpgradeButtons[0].OnClick"));
  struct Unlock {
    double at;
    const char* button;
  };
  // Add slots is unlocked at 150 s too, but a ring with every slot active keeps its button hidden.
  const Unlock unlocks[] = {{30, "UIBonusButtonItem[0].OnClick"},
                            {60, "UIBonusButtonItem[1].OnClick"},
                            {90, "UIBonusButtonItem[2].OnClick"},
                            {120, "UIBonusButtonItem[3].OnClick"}};
  uint64_t mark = NextEvent();
  for (const Unlock& u : unlocks) {
    // Advances to an absolute time, 0.3 s before the unlock, so that frame rounding does not add
    // up over the steps. For the first button the checks fall at 29.7 s and 30.3 s.
    game().Advance(u.at - 0.3 - game().VirtualSeconds());
    EXPECT_FALSE(Shown(u.button)) << u.at;
    if (u.at == 90) {
      EXPECT_FALSE(PopupOpen());
      // Marked just before the offer opens, so that events[0] below is the first event of the
      // popup and not one of an earlier unlock.
      mark = NextEvent();
    }
    game().Advance(0.6);
    EXPECT_TRUE(Shown(u.button)) << u.at;
    if (u.at != 90) continue;
    // The first offer: auto-click for 30 seconds, no multiplier shown.
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTemplate(), "PrfAutoClickFirstOfferPopup");
    EXPECT_EQ(PopupText("popup.TxtTimeValue"), "30 sec");
    EXPECT_EQ(PopupText("popup.TxtMultiplierValue"), "");
    EXPECT_EQ(CurrentOffer(), (std::vector<int>{0, 1, 30}));
    const Json events = EventsSince(mark);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "popup_shown");
    EXPECT_EQ(events[0]["params"], (Json{{"activity_name", "auto_click"}}));
    EXPECT_EQ(events[1]["name"], "Offer_Popup_Shown");
  }
  game().Advance(150.5 - game().VirtualSeconds());
  EXPECT_TRUE(Bonus().IsScaleSlotCanShow);
  EXPECT_FALSE(Shown("UIBonusButtonItem[4].OnClick"));
  game().Advance(30.0);
  // At 180.5 s, one more period after the last unlock, nothing is scheduled any longer: the chain
  // of unlocks has ended.
  EXPECT_FALSE(Bonus().IsScheduled("ShowButton"));
  // A later game shows every button at once.
  Run("restart");
  game().Advance(0.1);
  for (int id : {0, 1, 2, 3})
    EXPECT_TRUE(Shown("UIBonusButtonItem[" + std::to_string(id) + "].OnClick")) << id;
}

// Two unlock times, 30 s and 60 s, pass with no reel on the rotor. After a reel is added, the next
// 30 s bring auto-click but not money: missed unlocks are not made up for in one go, they continue
// one at a time from the first.
TEST_F(OfferCycleTest, NoButtonUnlocksWhileTheRotorIsEmpty) {
  BootAndStart();
  game().Advance(61);
  EXPECT_FALSE(Bonus().IsAutoClickCanShow);
  Map().AddNewInputReel(0);
  game().Advance(30);
  EXPECT_TRUE(Bonus().IsAutoClickCanShow);
  EXPECT_FALSE(Bonus().IsMoney2xCanShow);
}

TEST_F(OfferCycleTest, AClaimGrantsOnlyOnAFinishedAdvertisementAndReportsExactlyThat) {
  BootWith(R"({"PopUpTimeFirst": 2})");
  AddReels({0});
  ASSERT_TRUE(WaitForPopup(3));
  struct Case {
    const char* outcome;
    std::vector<std::string> events;
  };
  // These events belong to the request itself, so they are expected in this order even when no
  // advertisement is available. RW_Shown follows when one was shown, and booster_used when it was
  // finished.
  const std::vector<std::string> asked = {"RW_Total", "RW_Bonus", "RW_Bonus_AutoClick",
                                          "RW_Bonus_AutoClick_Popup", "RW_Popup"};
  auto with = [&asked](std::vector<std::string> more) {
    std::vector<std::string> all = asked;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The finished case has to come last: it closes the popup, while the other outcomes leave it
  // open for the next claim.
  const Case cases[] = {{"skipped", with({"RW_Shown"})},
                        {"failed", with({"RW_Shown"})},
                        {"unavailable", with({})},
                        {"finished", with({"RW_Shown", "booster_used"})}};
  for (const Case& c : cases) {
    const uint64_t mark = NextEvent();
    const size_t ads = AdsSoFar();
    Run(std::string("ad ") + c.outcome);
    ASSERT_TRUE(Press("popup.OnClick_Claim")) << c.outcome;
    game().Advance(0.5);
    // One press asks for one advertisement, whatever its outcome.
    EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{"RW_Bonus_AutoClick_Popup"})) << c.outcome;
    EXPECT_EQ(ActionEvents(mark), c.events) << c.outcome;
    const bool granted = std::string(c.outcome) == "finished";
    EXPECT_EQ(Bonus().IsAutoClickActive, granted) << c.outcome;
    EXPECT_EQ(PopupOpen(), !granted) << c.outcome;
    EXPECT_EQ(State()["offer"]["isTakenPopupOffer"], granted) << c.outcome;
    if (!granted) continue;
    const std::vector<Json> boosters = Boosters(mark);
    ASSERT_EQ(boosters.size(), 1u);
    EXPECT_EQ(boosters[0]["booster_name"], "auto_click");
    EXPECT_EQ(boosters[0]["source"], "popup");
    EXPECT_EQ(boosters[0]["area_name"], "0");
    EXPECT_TRUE(boosters[0].contains("balance"));
  }
}

TEST_F(OfferCycleTest, OffersComeInOrderAndGrowWithEachChoice) {
  // A period longer than a 30 s bonus: a claimed kind has ended when it is offered again.
  BootWith(R"({"PopUpTimeFirst": 1, "PopupPeriod": 35, "RateUsPopupAsTime": 9999})");
  AddReels({0, 0});
  struct Step {
    bool claim;
    std::vector<int> offer;  // kind, the variant's two numbers
    const char* templ;
    const char* placement;
    const char* multiplierText;
  };
  // A claim repeats the kind once with its next variant, and a second claim or a decline moves on.
  // Auto-click therefore goes from (1, 30) to (1, 60), then x-money follows. When the cycle wraps
  // round, auto-click continues with its third variant (5, 30) instead of starting over. A step
  // with claim set needs a placement, because a string is built from it; declined steps leave it
  // null and it is not read.
  const Step steps[] = {
      {true, {0, 1, 30}, "PrfAutoClickFirstOfferPopup", "RW_Bonus_AutoClick_Popup", ""},
      {true, {0, 1, 60}, "PrfAutoClickFirstOfferPopup", "RW_Bonus_AutoClick_Popup", ""},
      {true, {1, 3, 30}, "Prf2xMoneyFirstOfferPopup", "RW_Bonus_XMoney_Popup", "X3"},
      {true, {1, 3, 60}, "Prf2xMoneyFirstOfferPopup", "RW_Bonus_XMoney_Popup", "X3"},
      {false, {2, 3, 30}, "Prf2xSpeedFirstOfferPopup", nullptr, "X3"},
      {true, {3, 1, 30}, "PrfSpecialRopeAddFirstOfferPopup", "RW_Bonus_SpecialRope_Popup", ""},
      {false, {3, 1, 90}, "PrfSpecialRopeAddFirstOfferPopup", nullptr, ""},
      // Knitting is skipped: no rope has been collected.
      {false, {5, 11, 0}, "PrfRopeOfferPopup", nullptr, "<none>"},
      {false, {0, 5, 30}, "PrfAutoClickFirstOfferPopup", nullptr, "X5"},
      {false, {1, 4, 30}, "Prf2xMoneyFirstOfferPopup", nullptr, "X4"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    // The 40 s limit leaves some room beyond the configured period of 35 s.
    ASSERT_TRUE(WaitForPopup(40)) << i;
    EXPECT_EQ(CurrentOffer(), s.offer) << i;
    EXPECT_EQ(PopupTemplate(), s.templ) << i;
    EXPECT_EQ(PopupText("popup.TxtMultiplierValue"), s.multiplierText) << i;
    if (!s.claim) {
      ASSERT_TRUE(Decline()) << i;
      continue;
    }
    const size_t ads = AdsSoFar();
    ASSERT_TRUE(Claim()) << i;
    EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{s.placement})) << i;
  }
}

TEST_F(OfferCycleTest, ADeclinedOfferMovesOnToTheNextKindAfterThePeriod) {
  BootWith(R"({"PopUpTimeFirst": 1})");
  AddReels({0});
  ASSERT_TRUE(WaitForPopup(2));
  const uint64_t mark = NextEvent();
  ASSERT_TRUE(Decline());
  EXPECT_EQ(ActionEvents(mark), (std::vector<std::string>{"Offer_Popup_Closed"}));
  EXPECT_EQ(State()["offer"]["isTakenPopupOffer"], false);
  // No period is configured here, so the default applies: nothing within 59.5 s, then the offer
  // within one more second, which puts it at about 60 s.
  EXPECT_FALSE(WaitForPopup(59.5));
  ASSERT_TRUE(WaitForPopup(1));
  EXPECT_EQ(CurrentOffer(), (std::vector<int>{1, 3, 30}));
}

// IsAIEnabled is the setting that turns escalation off. The claim counter still rises to 3, yet
// kind 0 keeps coming back with variant 0; a decline is what moves the cycle on to kind 1.
TEST_F(OfferCycleTest, WithEscalationOffAClaimedKindComesBackWithItsFirstVariant) {
  BootWith(R"({"IsAIEnabled": false, "PopUpTimeFirst": 1, "PopupPeriod": 35})");
  AddReels({0});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WaitForPopup(40)) << i;
    EXPECT_EQ(CurrentOffer(), (std::vector<int>{0, 1, 30})) << i;
    ASSERT_TRUE(Claim()) << i;
    EXPECT_EQ(State()["offer"]["takenPopupOfferCounter"], i + 1);
  }
  ASSERT_TRUE(WaitForPopup(40));
  ASSERT_TRUE(Decline());
  ASSERT_TRUE(WaitForPopup(40));
  EXPECT_EQ(CurrentOffer(), (std::vector<int>{1, 3, 30}));
  // Index 0 is still 0 after three claims, and the kinds not reached keep their -1.
  EXPECT_EQ(State()["offer"]["popupOffer"], (Json{0, 0, -1, -1, -1, -1}));
}

TEST_F(OfferCycleTest, TheConfiguredOrderAndItsFallbacks) {
  struct Case {
    const char* order;
    int startKind;
    std::vector<int> offered;
    bool logged;
  };
  // Knitting (4) is skipped throughout: no rope has been collected.
  const Case cases[] = {
      {"0,1,2", -1, {0, 1, 2, 3, 5, 0}, false},
      {"0,1,-1,3,4,5", -1, {0, 1, 0, 1}, false},
      {"0,1,-1,3,4,5", 3, {5, 0, 1, 0}, false},
      {"2,0,1,3,4,5", -1, {2, 0, 1, 3, 5, 2}, false},
      {"0,1,2,3,4,5,1", 5, {1, 2, 3}, false},
      {"1, 0, 2, 3, 4, 5", -1, {1, 0, 2}, false},
      {"x,1,2,3,4,5", -1, {0, 1, 2, 3, 5, 0}, true},
      {"0,1,x,3,4,5", -1, {0, 1, 0}, true},
      {"0,1,2,3,4,9", 3, {0, 1}, true},
  };
  BootAndStart();
  for (const Case& c : cases) {
    // The order is read at a start, so the file is written before the restart. The late first
    // popup keeps the game's own offers out of the walk.
    WriteDataFile("remote_config.json",
                  std::string(R"({"PopupOrder": ")") + c.order + R"(", "PopUpTimeFirst": 999})");
    // Taken before the restart, because a complaint about the order can be logged while the game
    // starts.
    const uint64_t log = Log::NextNumber();
    Run("restart");
    game().Advance(0.1);
    AddReels({0});
    EXPECT_EQ(Logged("PopupOrder", log), c.logged) << c.order;
    DataAdsSystem record;
    record.popup = c.startKind;
    EXPECT_EQ(Declining(record, c.offered.size()), c.offered) << c.order;
  }
}

TEST_F(OfferCycleTest, WithEveryOtherKindSkippedNoneIsFoundAndTheCycleRetriesInTwoSeconds) {
  BootWith(R"({"PopUpTimeFirst": 999})");
  FillSlots();  // special rope and rope skipped; knitting skipped without rope
  Bonus().IsMoneyXActive = true;
  Bonus().IsSpeedUpActive = true;
  DataAdsSystem record;
  // Auto-click could be offered, but the search starts from it and does not come back to its
  // starting kind, so it finds nothing.
  record.popup = static_cast<int>(Offer::AUTO_CLICK);
  SaveSystem::SaveAdsSystem(record);
  // Removes the popup scheduled at boot, so that a schedule found after ShowPopup is the retry
  // that this call made.
  Bonus().CancelSchedule("ShowPopup");
  Bonus().ShowPopup();
  EXPECT_FALSE(PopupOpen());
  EXPECT_TRUE(Bonus().IsScheduled("ShowPopup"));
  // The search's changes of a pass that found nothing are not saved.
  EXPECT_EQ(SaveSystem::ReadAdsSystem(), record);
  // Frees x-money without starting a search. The offer has to come from the scheduled retry, which
  // is why it is absent after 1.9 s and open after 2.1 s.
  Bonus().IsMoneyXActive = false;
  game().Advance(1.9);
  EXPECT_FALSE(PopupOpen());
  game().Advance(0.2);
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(CurrentOffer(), (std::vector<int>{1, 3, 30}));
}

// From x-speed the search takes kind 3 and moves its variant from 1 to 2, which needs two reels
// and does not fit. Knitting is skipped without rope, so rope is offered, and the returned record
// keeps the 2.
TEST_F(OfferCycleTest, ASpecialRopeVariantTheRingCannotTakeIsSkippedButStillAdvances) {
  BootWith(R"({"PopUpTimeFirst": 999})");
  // Nine reels on twelve slots: room for one more reel at a time, not for two.
  AddReels(std::vector<int>(9, 0));
  ASSERT_TRUE(Map().IsReelXAddable(1));
  ASSERT_FALSE(Map().IsReelXAddable(2));
  DataAdsSystem record;
  record.popup = static_cast<int>(Offer::X_SPEED);
  record.popupOffer[3] = 1;  // the next variant is (2, 30)
  Bonus().getOfferCounter = 0;
  auto next = Bonus().GetNextOffer(record, false);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->popup, static_cast<int>(Offer::ROPE));
  EXPECT_EQ(next->popupOffer[3], 2);
  // With the ring full the kind is skipped before a variant is chosen.
  FillSlots();
  // The same start record is used again. Now kinds 3, 4 and 5 are all skipped, so the search wraps
  // to auto-click and the special rope's variant stays at 1.
  Bonus().getOfferCounter = 0;
  next = Bonus().GetNextOffer(record, false);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->popup, static_cast<int>(Offer::AUTO_CLICK));
  EXPECT_EQ(next->popupOffer[3], 1);
}

// The offer is due after 1 s, so the 10 s in knitting cover several retries, and one must still be
// scheduled afterwards. Back on the rope map, one two-second step and a little slack are enough.
TEST_F(OfferCycleTest, InKnittingTheOfferWaitsForTheRopeMapInTwoSecondSteps) {
  BootWith(R"({"PopUpTimeFirst": 1})");
  AddReels({0});
  MainLevelManager::Instance->ToKnittingSystem();
  game().Advance(10);
  EXPECT_FALSE(PopupOpen());
  EXPECT_TRUE(Bonus().IsScheduled("ShowPopup"));
  MainLevelManager::Instance->ToRopeSystem();
  EXPECT_TRUE(WaitForPopup(2.1));
}

// The prompt is due at 5 s while the offer is still open, so it tries again at 8 s. It is absent
// at 7.9 s and shown at 8.2 s, although the offer was closed well before.
TEST_F(OfferCycleTest, TheRateUsPromptWaitsForOpenPopupsAndComesOncePerInstall) {
  BootWith(R"({"RateUsPopupAsTime": 5, "PopUpTimeFirst": 2})");
  AddReels({0});
  ASSERT_TRUE(WaitForPopup(3));
  game().Advance(5.5 - game().VirtualSeconds());
  EXPECT_EQ(State()["popup"]["type"], "UIAutoClickOffer");
  ASSERT_TRUE(Decline());  // at about 6 s; the prompt tries again every 3 s
  game().Advance(7.9 - game().VirtualSeconds());
  EXPECT_TRUE(State()["popup"].is_null());
  game().Advance(0.3);
  EXPECT_EQ(State()["popup"]["type"], "RateUs");
  // The prompt counts as asked as soon as it is shown, before the player answers it.
  EXPECT_TRUE(PrefUtility::IsRateUsAsked());
  ASSERT_TRUE(Press("RateUs.OnClick_Close"));
  Run("restart");
  game().Advance(0.1);
  EXPECT_FALSE(Bonus().IsScheduled("ShowRateUs"));
}

TEST_F(OfferCycleTest, TheAnswersAndVariantsSurviveARestartButTheTimersStartAgain) {
  BootWith(R"({"PopUpTimeFirst": 1})");
  AddReels({0});
  ASSERT_TRUE(WaitForPopup(2));
  ASSERT_TRUE(Claim());
  EXPECT_EQ(State()["offer"], (Json{{"popup", 0},
                                    {"popupOffer", {0, -1, -1, -1, -1, -1}},
                                    {"isTakenPopupOffer", true},
                                    {"takenPopupOfferCounter", 1}}));
  // The bonus runs out first: a running one would carry on after the restart and keep its kind out.
  game().Advance(31);
  ASSERT_FALSE(Bonus().IsAutoClickActive);
  Run("restart");
  // Half a second is less than the configured first wait of 1 s, which runs again from the
  // restart.
  game().Advance(0.5);
  EXPECT_FALSE(PopupOpen());
  ASSERT_TRUE(WaitForPopup(1));
  // The stored single claim still counts: the same kind returns with its second variant.
  EXPECT_EQ(CurrentOffer(), (std::vector<int>{0, 1, 60}));
}

// Kind 17 is in no order, so the search begins at the first entry, 0. Its stored variant of -9 is
// out of range and leads to the first variant, (1, 30). The record also lacks the claim counter,
// and an offer must open all the same.
TEST_F(OfferCycleTest, ADamagedRecordStillGivesAnOffer) {
  BootWith(R"({"PopUpTimeFirst": 999})");
  AddReels({0});
  WriteDataFile("AdsSystem.json",
                R"({"popup": 17, "popupOffer": [-9, 40, -1, -1, -1, -1], "isTakenPopupOffer": true})");
  // The pending popup is cancelled so that the direct call below is what opens the offer.
  Bonus().CancelSchedule("ShowPopup");
  Bonus().ShowPopup();
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(CurrentOffer(), (std::vector<int>{0, 1, 30}));
}

TEST_F(OfferCycleTest, WithOffersSwitchedOffNothingIsEverOffered) {
  BootWith(R"({"ShowPopup": false, "PopUpTimeFirst": 1})");
  AddReels({0});
  EXPECT_FALSE(WaitForPopup(30));
  // Asking for a popup directly must schedule nothing either, so the switch holds beyond the first
  // offer of a game.
  Bonus().SetNextPopup(0);
  EXPECT_FALSE(Bonus().IsScheduled("ShowPopup"));
}

}  // namespace
}  // namespace lumora
