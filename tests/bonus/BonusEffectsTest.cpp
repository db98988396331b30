// What a granted bonus does: the four timed bonuses from their buttons and from offers, add slots with its
// cool-down, the knitting and rope offers, and that nothing is granted without a finished advertisement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BonusTestKit.h"
#include "bonus/UIBonusButtonItem.h"
#include "frame/GameConfigManager.h"
#include "frame/GlobalVariables.h"
#include "monetisation/AdvertisingManager.h"
#include "rope/InputReelGroup.h"
#include "rope/MoneyPoint.h"
#include "rope/OutputReelController.h"
#include "support/StandInRenderer.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using Timed = BonusManager::eTimed;

class BonusEffectsTest : public test::BonusFixture {
 protected:
  // No offer popup gets in the way unless a test opens one.
  void BootQuiet(const std::string& extra = "") {
    // `extra` is spliced in before the closing brace, so it has to begin with a comma, as in `,
    // "IsSlotAddEnabled": true`.
    BootWith(R"({"PopUpTimeFirst": 9999, "RateUsPopupAsTime": 9999)" + extra + "}");
  }
  int SpecialLevel() { return GameConfigManager::Instance->SpecialRopeLevel(); }
  // Counts the seated reels of the special level in the reported state, so it sees what the game
  // shows rather than what the bonus claims.
  int SpecialReels() {
    int n = 0;
    const Json reels = State()["reels"];
    for (const Json& level : reels)
      if (level == SpecialLevel()) ++n;
    return n;
  }
  const MoneyPoint& Point() { return *Map().MInputReelGroup->MoneyPoint; }
  OutputReelController& Output() { return *Map().MOutputReelController; }
};

// Runs each button through its whole life in one boot: press, advertisement, countdown, end. Each
// bonus is over before the next case begins, so the checks don't mix.
TEST_F(BonusEffectsTest, EachButtonGrantsItsBonusForThirtySecondsWithACountdown) {
  struct Case {
    int id;
    Timed kind;
    const char* placement;
    const char* booster;
    const char* key;
    int multiplier;
    // The countdown items are in another order than the buttons: button 0 has item 1 and button 1
    // has item 0.
    int uiIndex;
    // Looks at the effect in the game itself, apart from the reported bonus state. It has to hold
    // while the bonus runs and fail once it has ended.
    std::function<bool()> applied;
  };
  const Case cases[] = {
      {0, Timed::AUTO_CLICK, "RW_Bonus_AutoClick_Button", "auto_click", "autoClick", 1, 1,
       [this] {
         // A multiplier of 1 is also the value at rest, so this case needs the visible mark and
         // its label to tell a running bonus from none.
         return Bonus().AutoClickMultiplier == 1 && Menu().ObjBonusAutoClick->activeSelf() &&
                State()["labels"].contains("MenuGame.TxtAutoClick");
       }},
      {1, Timed::X_MONEY, "RW_Bonus_XMoney_Button", "xmoney", "xMoney", 3, 0,
       [this] { return Point().IsBonusMoneyActive && Point().BonusMultiplier == 3.0f; }},
      {2, Timed::X_SPEED, "RW_Bonus_XSpeed_Button", "xspeed", "xSpeed", 3, 3,
       [this] { return Map().IsSpeedUpActive && Map().SpeedUpMultiplier == 3; }},
      {3, Timed::SPECIAL_ROPE, "RW_Bonus_SpecialRope_Button", "special_rope", "specialRope", 1, 4,
       [this] { return SpecialReels() == 1; }},
  };
  BootQuiet();
  AddReels({0});
  // Walks over pointers to the flags so that the loop can set them. The refresh after it makes the
  // buttons follow the flags.
  for (auto* flag : {&Bonus().IsAutoClickCanShow, &Bonus().IsMoney2xCanShow, &Bonus().IsSpeedUpCanShow,
                     &Bonus().IsAddSpecialRopeCanShow})
    *flag = true;
  Menu().RefreshBonusUI();
  for (const Case& c : cases) {
    const std::string button = "UIBonusButtonItem[" + std::to_string(c.id) + "].OnClick";
    const std::string countdown = "MenuGame.UIBonusStateItems[" + std::to_string(c.uiIndex) + "].TxtTime";
    // Both marks are taken before the press, so that events and advertisements of earlier cases
    // aren't counted.
    const uint64_t mark = NextEvent();
    const size_t ads = AdsSoFar();
    ASSERT_TRUE(Press(button)) << c.key;
    game().Advance(0.1);
    EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{c.placement})) << c.key;
    auto s = State();
    EXPECT_EQ(s["bonuses"][c.key]["active"], true) << c.key;
    EXPECT_EQ(s["bonuses"][c.key]["multiplier"], c.multiplier) << c.key;
    // 0.1 seconds have passed, so 29.9 are left; the countdown drops the fraction and shows 29.
    EXPECT_EQ(s["bonuses"][c.key]["secondsLeft"], 29) << c.key;
    EXPECT_EQ(s["labels"][countdown], "29") << c.key;
    EXPECT_FALSE(Shown(button)) << c.key;
    EXPECT_TRUE(c.applied()) << c.key;
    const std::vector<Json> boosters = Boosters(mark);
    ASSERT_EQ(boosters.size(), 1u) << c.key;
    EXPECT_EQ(boosters[0]["booster_name"], c.booster);
    EXPECT_EQ(boosters[0]["source"], "button");
    EXPECT_EQ(boosters[0]["area_name"], "0");
    EXPECT_TRUE(boosters[0].contains("balance"));

    // Brings the time to 29.1 seconds. The 0.9 left already reads "0", yet the bonus has to be
    // active still.
    game().Advance(29.0);
    EXPECT_EQ(State()["labels"][countdown], "0") << c.key;
    EXPECT_TRUE(Bonus().IsTimedActive(c.kind)) << c.key;
    // At 30.1 seconds the bonus is over: the effect and the countdown go and the button comes
    // back.
    game().Advance(1.0);
    s = State();
    EXPECT_FALSE(Bonus().IsTimedActive(c.kind)) << c.key;
    EXPECT_FALSE(s["labels"].contains(countdown)) << c.key;
    EXPECT_TRUE(Shown(button)) << c.key;
    EXPECT_FALSE(c.applied()) << c.key;
  }
  // The `applied` check above would fail on either half, so the multiplier and the mark are
  // checked separately here.
  EXPECT_EQ(Bonus().AutoClickMultiplier, 1);
  EXPECT_FALSE(Menu().ObjBonusAutoClick->activeSelf());
}

// Compares whole lists, so a missing, doubled, extra or reordered event fails, not just a wrong
// name. The counters run from the total down to the single button, then the shown advertisement
// and the booster.
TEST_F(BonusEffectsTest, EachGrantedRequestReportsExactlyItsCountersAndOneBooster) {
  // The fifth case needs add slots switched on in the config as well as its flag below.
  BootQuiet(R"(, "IsSlotAddEnabled": true)");
  AddReels({0});
  for (auto* flag : {&Bonus().IsAutoClickCanShow, &Bonus().IsMoney2xCanShow, &Bonus().IsSpeedUpCanShow,
                     &Bonus().IsAddSpecialRopeCanShow, &Bonus().IsScaleSlotCanShow})
    *flag = true;
  Menu().RefreshBonusUI();
  struct Case {
    const char* press;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"UIBonusButtonItem[0].OnClick",
       {"RW_Total", "RW_Bonus", "RW_Bonus_AutoClick", "RW_Bonus_AutoClick_Button", "RW_Shown",
        "booster_used"}},
      {"UIBonusButtonItem[1].OnClick",
       {"RW_Total", "RW_Bonus", "RW_Bonus_XMoney", "RW_Bonus_XMoney_Button", "RW_Shown", "booster_used"}},
      {"UIBonusButtonItem[2].OnClick",
       {"RW_Total", "RW_Bonus", "RW_Bonus_XSpeed", "RW_Bonus_XSpeed_Button", "RW_Shown", "booster_used"}},
      {"UIBonusButtonItem[3].OnClick",
       {"RW_Total", "RW_Bonus", "RW_Bonus_SpecialRope", "RW_Bonus_SpecialRope_Button", "RW_Shown",
        "booster_used"}},
      {"UIBonusButtonItem[4].OnClick",
       {"RW_Total", "RW_Bonus", "RW_Bonus_ScaleSlot", "RW_Shown", "booster_used"}},
  };
  // The bonuses of earlier cases are still running here, as only 0.1 seconds pass between presses.
  // The cases are different bonuses, so none blocks another.
  for (const Case& c : cases) {
    const uint64_t mark = NextEvent();
    ASSERT_TRUE(Press(c.press)) << c.press;
    game().Advance(0.1);
    EXPECT_EQ(ActionEvents(mark), c.events) << c.press;
  }
}

// Asks twice more while the money bonus runs, once directly and once through an offer. Neither may
// show an advertisement or change the running bonus.
TEST_F(BonusEffectsTest, ASecondAskWhileABonusRunsRequestsNoAdvertisement) {
  BootQuiet();
  AddReels({0});
  Bonus().OnXMoney();
  game().Advance(0.1);
  ASSERT_TRUE(Bonus().IsMoneyXActive);
  const size_t ads = AdsSoFar();
  Bonus().OnXMoney();
  // Offers 4 for 60 seconds against the running 3, so a replaced multiplier would show in the last
  // check.
  Bonus().ShowXMoneyPopup(4, 60);
  ASSERT_TRUE(Press("popup.OnClick_Claim"));
  game().Advance(0.5);
  EXPECT_TRUE(AdsSince(ads).empty());
  // The claim gave nothing, so the offer has to stay open instead of closing as if it had been
  // taken.
  EXPECT_TRUE(PopupOpen());
  EXPECT_EQ(State()["bonuses"]["xMoney"]["multiplier"], 3);
}

// A multiplier of 5 has a mark of its own; the ordinary mark must stay hidden, so both are
// checked.
TEST_F(BonusEffectsTest, AnAutoClickOfferOfFiveShowsTheX5MarkAndTapsFasterForThirtySeconds) {
  BootQuiet();
  AddReels({0});
  ASSERT_NE(Bonus().ShowAutoClickPopup(5, 30), nullptr);
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Bonus().AutoClickMultiplier, 5);
  EXPECT_TRUE(Menu().ObjBonusX5AutoClick->activeSelf());
  EXPECT_FALSE(Menu().ObjBonusAutoClick->activeSelf());
  EXPECT_EQ(State()["offer"]["isTakenPopupOffer"], true);
  game().Advance(30);
  EXPECT_EQ(Bonus().AutoClickMultiplier, 1);
  EXPECT_FALSE(Menu().ObjBonusX5AutoClick->activeSelf());
}

TEST_F(BonusEffectsTest, TwoSpecialRopesWithOneSlotFreeAddOneAndTheEndRemovesEveryOne) {
  BootQuiet();
  // Eleven ordinary reels leave one slot free, so only one of the two special reels offered can be
  // seated.
  AddReels(std::vector<int>(11, 0));
  ASSERT_NE(Bonus().ShowSpecialRopeAddPopup(2, 30), nullptr);
  ASSERT_TRUE(Claim());
  EXPECT_EQ(SpecialReels(), 1);
  // The special rope is never saved.
  EXPECT_EQ(ReadDataFile("InputReelSave0.json").find(std::to_string(SpecialLevel())), std::string::npos);
  // Only the special reel may leave: the count returns to the eleven that were there before.
  game().Advance(30.2);
  EXPECT_EQ(SpecialReels(), 0);
  EXPECT_EQ(Map().RopesCount(), 11);
  EXPECT_FALSE(Bonus().IsAddSpecialRopeActive);
}

// The advertisement was watched: a bonus running when the game ends carries on with the seconds it had,
// whether the game was left or killed, and a special rope seats its reels again.
TEST_F(BonusEffectsTest, ARunningBonusResumesWithItsSecondsAfterARestartOrAKill) {
  for (const char* leave : {"restart", "kill"}) {
    // Drops the driver of the previous round before booting again, so the kill round doesn't run
    // on top of the restart round.
    driver_.reset();
    BootQuiet();
    AddReels({0});
    ASSERT_NE(Bonus().ShowXMoneyPopup(4, 60), nullptr);
    ASSERT_TRUE(Claim());
    ASSERT_NE(Bonus().ShowSpecialRopeAddPopup(2, 30), nullptr);
    ASSERT_TRUE(Claim());
    // Uses up part of both bonuses before leaving. With the 0.2 seconds after the return, about
    // 49.8 of 60 and 19.8 of 30 remain, which the tolerance of 1 below covers.
    game().Advance(10.0);
    Run(leave);
    game().Advance(0.2);
    EXPECT_TRUE(Bonus().IsMoneyXActive) << leave;
    EXPECT_EQ(Bonus().TimedMultiplier(Timed::X_MONEY), 4) << leave;
    EXPECT_NEAR(Bonus().TimedSecondsLeft(Timed::X_MONEY), 49, 1) << leave;
    EXPECT_NEAR(Bonus().TimedSecondsLeft(Timed::SPECIAL_ROPE), 19, 1) << leave;
    // Both special reels have to come back, although reels of that level aren't kept in the reel
    // file.
    EXPECT_EQ(SpecialReels(), 2) << leave;
    EXPECT_FLOAT_EQ(Point().BonusMultiplier, 4.0f) << leave;
    // It ends when its seconds are up, not a full bonus later, and then it is gone for good.
    game().Advance(21.0);
    EXPECT_EQ(SpecialReels(), 0) << leave;
    EXPECT_FALSE(Bonus().IsAddSpecialRopeActive) << leave;
    // Takes the money bonus to about 60.2 seconds, just past its 60. Had it started afresh after
    // the return, it would still be running here.
    game().Advance(29.0);
    EXPECT_FALSE(Bonus().IsMoneyXActive) << leave;
    // Leaves a second time, now with both bonuses over, to show that an ended bonus isn't brought
    // back and its entry is gone from the file.
    Run(leave);
    game().Advance(0.2);
    EXPECT_FALSE(Bonus().IsMoneyXActive) << leave;
    EXPECT_EQ(ReadDataFile("AdsSystem.json").find("timedBonuses"), std::string::npos) << leave;
  }
}

// Follows the button through one use, its 30 second cool-down and the refresh that shows it again,
// then to a ring with no room for more.
TEST_F(BonusEffectsTest, AddSlotsBringsTwoSlotsAndItsButtonReturnsAfterTheCoolDownAndARefresh) {
  BootQuiet(R"(, "IsSlotAddEnabled": true)");
  AddReels({0});
  Bonus().IsScaleSlotCanShow = true;
  Menu().RefreshBonusUI();
  ASSERT_EQ(State()["slots"], 6);
  // The label names the slot count after the purchase, not the number added: 6 slots and 2 more
  // read "X8".
  EXPECT_EQ(State()["labels"]["UIBonusButtonItem[4].txtMultiplier"], "X8");
  const uint64_t mark = NextEvent();
  const size_t ads = AdsSoFar();
  ASSERT_TRUE(Press("UIBonusButtonItem[4].OnClick"));
  game().Advance(0.1);
  EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{"RW_Bonus_ScaleSlot"}));
  EXPECT_EQ(State()["slots"], 8);
  EXPECT_FALSE(Shown("UIBonusButtonItem[4].OnClick"));
  EXPECT_EQ(State()["bonuses"]["addSlots"]["active"], true);
  const std::vector<Json> boosters = Boosters(mark);
  ASSERT_EQ(boosters.size(), 1u);
  EXPECT_EQ(boosters[0]["booster_name"], "scale");
  EXPECT_EQ(boosters[0]["source"], "button");

  // 29.9 seconds after the press the flag is still off; 0.3 seconds later, at 30.2, it's on again.
  game().Advance(29.8);
  EXPECT_FALSE(Bonus().IsScaleSlotCanShow);
  game().Advance(0.3);
  EXPECT_TRUE(Bonus().IsScaleSlotCanShow);
  EXPECT_FALSE(Shown("UIBonusButtonItem[4].OnClick"));  // not before the next refresh
  Menu().RefreshBonusUI();
  EXPECT_TRUE(Shown("UIBonusButtonItem[4].OnClick"));
  EXPECT_EQ(State()["labels"]["UIBonusButtonItem[4].txtMultiplier"], "X10");
  // At the top of the ring the button has nothing to bring.
  Map().AddReelSlot(4);
  // The 8 slots and the 4 just added make 12. The flag is still on here, so the button hides only
  // because no slot can be added.
  Menu().RefreshBonusUI();
  EXPECT_FALSE(Shown("UIBonusButtonItem[4].OnClick"));
}

TEST_F(BonusEffectsTest, AKnittingOfferOfThreeUnlocksTheFirstThreeLockedAndOpensTheFirst) {
  BootQuiet();
  AddReels({0});
  CoinManager::Instance->AddRope(100);
  const std::vector<int> before = State()["knit"]["unlocked"];
  // Only item 0 is unlocked at the start, so the first three locked ones are 1, 2 and 3.
  ASSERT_EQ(before, (std::vector<int>{0}));
  ASSERT_NE(Bonus().ShowKnittingPopup(3), nullptr);
  const uint64_t mark = NextEvent();
  const size_t ads = AdsSoFar();
  ASSERT_TRUE(Claim());
  EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{"RW_Knit_Model_Popup"}));
  const auto s = State();
  EXPECT_EQ(s["knit"]["unlocked"], (Json{0, 1, 2, 3}));
  EXPECT_EQ(s["mode"], "KNITTING");
  // The first newly unlocked item opens, not the last one and not the item that was there before.
  EXPECT_EQ(s["knit"]["item"], 1);
  // A knitting offer reports no booster, unlike the timed bonuses and add slots.
  EXPECT_TRUE(Boosters(mark).empty());
}

TEST_F(BonusEffectsTest, ARopeOfferAddsItsReelWithAPopAndTwoPulses) {
  BootQuiet();
  AddReels({0});
  // Vibration is switched on in the saved settings and then read into the running ones; the pulses
  // counted below depend on it.
  PrefUtility::SetVibrationState(true);
  GlobalVariables::RefreshSettingsVar();
  State();  // moves the sound and pulse reports on
  ASSERT_NE(Bonus().ShowRopePopup(11), nullptr);
  ASSERT_TRUE(Claim());
  const auto s = State();
  EXPECT_EQ(s["reels"], (Json{0, 11}));
  bool popped = false;
  // Other clips may sound along with the pop, so one match anywhere in the list is enough.
  for (const Json& sound : s["sounds"]) popped = popped || sound["clip"] == "Pop";
  EXPECT_TRUE(popped);
  game().Advance(0.5);
  // Each `State()` hands over only the pulses since the one before, so the two reads are added:
  // those up to the claim's check and those of the half second after it.
  EXPECT_EQ(s["haptics"].size() + State()["haptics"].size(), 2u);
  // Variants past the highest ordinary level give the highest one.
  const int top = GameConfigManager::Instance->RopeReelMaterialsCount() - 1;
  // The expected level climbs from 11 and stops at the top. If the top were 13, the five variants
  // would give 11, 12, 13, 13 and 13.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Bonus().Variant(static_cast<int>(BonusManager::eOffer::ROPE), i)[0], std::min(11 + i, top))
        << i;
}

// Goes through three ways an advertisement can bring no reward. All run in one boot, so anything
// wrongly granted in one round would also show in the next.
TEST_F(BonusEffectsTest, NothingIsGrantedWhenTheAdvertisementIsSkippedFailsOrIsMissing) {
  BootQuiet(R"(, "IsSlotAddEnabled": true)");
  AddReels({0});
  // Three rolls give the sale offer something to sell; an ungranted sale must leave the rolls and
  // the money as they are.
  Output().AddRoll();
  Output().AddRoll();
  Output().AddRoll();
  for (const char* outcome : {"skipped", "failed", "unavailable"}) {
    Run(std::string("ad ") + outcome);
    const uint64_t mark = NextEvent();
    const float money = CoinManager::Instance->Money;
    Bonus().OnAutoClick();
    Bonus().OnXMoney();
    Bonus().OnSpeedUp();
    Bonus().OnAddSpecialRope();
    Bonus().OnScaleSlot();
    Bonus().On5xSell();
    game().Advance(0.3);
    ASSERT_NE(Bonus().ShowRopePopup(3), nullptr);
    ASSERT_TRUE(Press("popup.OnClick_Claim"));
    game().Advance(0.3);
    const auto s = State();
    for (const char* key : {"autoClick", "xMoney", "xSpeed", "specialRope", "addSlots"})
      EXPECT_EQ(s["bonuses"][key]["active"], false) << outcome << " " << key;
    EXPECT_EQ(s["slots"], 6) << outcome;
    EXPECT_EQ(s["reels"], (Json{0})) << outcome;
    EXPECT_EQ(s["rolls"], 3) << outcome;
    // An exact comparison of floats is right here, because the balance must not have been touched
    // at all.
    EXPECT_EQ(CoinManager::Instance->Money, money) << outcome;
    EXPECT_TRUE(Boosters(mark).empty()) << outcome;
    EXPECT_TRUE(PopupOpen()) << outcome;
    // The failed claim left the popup open, so it's declined to let the next outcome start without
    // one.
    ASSERT_TRUE(Decline());
  }
}

TEST_F(BonusEffectsTest, AnAskFromTheKnittingListCountsItsPlacementPieceByPiece) {
  BootQuiet();
  MainLevelManager::Instance->ToKnittingSystem();
  ASSERT_TRUE(Press("MenuKnitting.OnClick_MyDress"));
  const uint64_t mark = NextEvent();
  // Element 4 is asked for, and its number has to appear at the end of the most detailed counter.
  ASSERT_TRUE(Press("UIMyDress.UIMyDressElements[4].OnClick"));
  std::vector<std::string> counters;
  // Keeps only names that start with `RW_`, in the order sent, so other events of the press don't
  // disturb the comparison.
  for (const Json& e : EventsSince(mark))
    if (std::string(e["name"]).rfind("RW_", 0) == 0) counters.push_back(e["name"]);
  EXPECT_EQ(counters,
            (std::vector<std::string>{"RW_Total", "RW_Knit", "RW_Knit_Model", "RW_Knit_Model_Button",
                                      "RW_Knit_Model_Button_4", "RW_Shown"}));
}

TEST_F(BonusEffectsTest, TheButtonIconsPlayTheirIdleAnimationAfterAPause) {
  BootQuiet();
  test::DrawnScope drawn;
  AddReels({0});
  UIBonusButtonItem& autoClick =
      *Menu().GetUIBonusButton(BonusManager::kUiAutoClick)->GetComponent<UIBonusButtonItem>();
  // The menu's index for a button and the button's own id are separate numberings, so this makes
  // sure the right icon is watched.
  ASSERT_EQ(autoClick.id, UIBonusButtonItem::AUTO_CLICK);
  // The animation starts with the button's first frame on screen.
  Bonus().IsAutoClickCanShow = true;
  Menu().RefreshBonusUI();
  // At 5.9 seconds the pause still holds and the icon has its full size. It's shrunken at 6.4
  // seconds and back to full size by 7.4.
  game().Advance(5.9);
  EXPECT_FLOAT_EQ(autoClick.trnIcon->localScale().x, 1.0f);
  game().Advance(0.5);  // 1 s after the pause the icon shrinks toward 0.2 and back
  EXPECT_LT(autoClick.trnIcon->localScale().x, 0.9f);
  game().Advance(1.0);
  EXPECT_NEAR(autoClick.trnIcon->localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace lumora
