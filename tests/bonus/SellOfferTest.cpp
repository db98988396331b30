// The multiplied-sell offer: its windows, the multiplier that climbs from window to window and survives a
// restart, the countdown mode with its colours, and how a sale ends a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BonusTestKit.h"
#include "engine/ui/Graphics.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "rope/OutputReelController.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Plays the multiplied-sell offer in a running game: BootQuiet gets past the guide and the other
// popups, WindRolls makes enough rolls, and WaitForWindow advances the game until the sell button
// shows. The tests then read the caption, fill and colour, let the window run out or sell, and
// measure how long the next one takes. A sale empties the rolls, so they have to be wound again
// before another window can open.
class SellOfferTest : public test::BonusFixture {
 protected:
  // A game after the first-play guide: the offer waits while the guide runs.
  void BootQuiet(const std::string& extra = "") {
    // The extra settings are pasted into the same JSON object, so they must begin with a comma, as
    // in ', "CountdownSellButton": true'. The two 9999 values keep other popups from covering the
    // button.
    BootWith(R"({"PopUpTimeFirst": 9999, "RateUsPopupAsTime": 9999)" + extra + "}");
    PrefUtility::SetIsTutorialDone(true);
    // The guide's flag is set in the running game, and the restart makes the next start find it
    // already done.
    Run("restart");
    game().Advance(0.1);
    AddReels({0});
  }
  // More rolls than the offer asks for (2 by default).
  void WindRolls(int count = 3) {
    while (Map().RollCount() < count) Map().MOutputReelController->AddRoll();
  }
  bool WindowShown() { return Menu().GetSell5xButtonVisibility(); }
  bool WaitForWindow(double seconds) {
    return AdvanceUntil([this] { return WindowShown(); }, seconds);
  }
  std::string Caption() {
    const Json labels = State()["labels"];
    return labels.contains("MenuGame.Sell5XButtonText")
               ? labels["MenuGame.Sell5XButtonText"].get<std::string>()
               : "<hidden>";
  }
  Color FillColour() { return Menu().Sell5XButtonFrontFill->color; }
};

TEST_F(SellOfferTest, WindowsOfferX2X3X4X5X5AndARestartOffersTheLastStoredMultiplier) {
  BootQuiet();
  WindRolls();
  std::vector<std::string> offered;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitForWindow(40)) << i;
    offered.push_back(Caption());
    ASSERT_TRUE(AdvanceUntil([this] { return !WindowShown(); }, 16)) << i;
  }
  // The stored value is the one for the next window: after X2 and X3 have run out it is 4, which
  // is what the restarted game offers first.
  EXPECT_EQ(SaveSystem::ReadAdsSystem().sellRope, 4);
  Run("restart");
  game().Advance(0.1);
  AddReels({0});
  WindRolls();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WaitForWindow(40)) << i;
    offered.push_back(Caption());
    ASSERT_TRUE(AdvanceUntil([this] { return !WindowShown(); }, 16)) << i;
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"X2 SELL", "X3 SELL", "X4 SELL", "X5 SELL", "X5 SELL"}));
  EXPECT_EQ(State()["sell5x"]["multiplier"], 5);
}

TEST_F(SellOfferTest, NoWindowOpensForTwoRollsOrBeforeFourSeconds) {
  BootQuiet();
  // Two rolls only equal the number asked for, and the offer needs more than that.
  WindRolls(2);
  EXPECT_FALSE(WaitForWindow(10));
  Run("restart");
  game().Advance(0.1);
  AddReels({0});
  WindRolls();
  // The two waits bracket the first opening: none within 3.8 s, one by 3.8 + 1.5 = 5.3 s.
  EXPECT_FALSE(WaitForWindow(3.8));
  EXPECT_TRUE(WaitForWindow(1.5));
}

TEST_F(SellOfferTest, CountdownModeStartsAtX5AndStepsDownThroughItsColours) {
  BootQuiet(R"(, "CountdownSellButton": true)");
  WindRolls();
  ASSERT_TRUE(WaitForWindow(10));
  const double opened = game().VirtualSeconds();
  struct Step {
    double at;
    const char* caption;
    Color colour;
  };
  // The samples sit just before and after the steps at about 3.5 s and 7 s, so a step that comes
  // early or late fails here.
  const Step steps[] = {{0.1, "X5 SELL", {1, 1, 1, 1}},
                        {3.4, "X5 SELL", {1, 1, 1, 1}},
                        {3.6, "X4 SELL", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
                        {6.9, "X4 SELL", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
                        {7.1, "X3 SELL", {1, 144.0f / 255.0f, 0, 1}},
                        {10.6, "X2 SELL", {1, 0, 0, 1}},
                        {14.9, "X2 SELL", {1, 0, 0, 1}}};
  for (const Step& s : steps) {
    // Advances to an absolute time after the opening, so that small overshoots do not add up from
    // sample to sample.
    game().Advance(opened + s.at - game().VirtualSeconds());
    EXPECT_EQ(Caption(), s.caption) << s.at;
    const Color c = FillColour();
    EXPECT_NEAR(c.r, s.colour.r, 1e-5f) << s.at;
    EXPECT_NEAR(c.g, s.colour.g, 1e-5f) << s.at;
    EXPECT_NEAR(c.b, s.colour.b, 1e-5f) << s.at;
    // The fill is the share of the 15 s still left: at 3.6 s it is 11.4 / 15 = 0.76. The tolerance
    // of 0.02 allows 0.3 s.
    EXPECT_NEAR(State()["sell5x"]["fill"].get<float>(), (15.0 - s.at) / 15.0, 0.02) << s.at;
  }
  game().Advance(0.3);
  EXPECT_FALSE(WindowShown());
  // Nothing is stored in countdown mode; the next window starts at X5 again.
  EXPECT_EQ(SaveSystem::ReadAdsSystem().sellRope, 2);
  ASSERT_TRUE(WaitForWindow(20));
  EXPECT_EQ(Caption(), "X5 SELL");
}

TEST_F(SellOfferTest, ASaleWithThePlainButtonClosesTheWindowAtTheNextFrameAsNotTaken) {
  // The two waits are set far apart, so the time to the next window shows which answer the offer
  // took the sale for.
  BootQuiet(R"(, "SellBonusReaskTimeOnAfterDeclined": 3, "SellBonusReaskTimeOnAfterAccepted": 30)");
  WindRolls();
  ASSERT_TRUE(WaitForWindow(10));
  Map().OnSell();
  game().Frame();
  game().Frame();
  EXPECT_FALSE(WindowShown());
  // An untaken window still raises the multiplier, from 2 to 3.
  EXPECT_EQ(State()["sell5x"]["multiplier"], 3);
  WindRolls();
  // Declined: 3 s and one more before the watcher looks again.
  EXPECT_FALSE(WaitForWindow(3.8));
  EXPECT_TRUE(WaitForWindow(1.5));
}

TEST_F(SellOfferTest, ATakenOfferSellsAtItsMultiplierAndAsksAgainNoEarlierThanSixteenSecondsLater) {
  BootQuiet(R"(, "SellBonusReaskTimeOnAfterDeclined": 3)");
  WindRolls();
  ASSERT_TRUE(WaitForWindow(10));
  const float value = State()["rollsValue"];
  const float money = CoinManager::Instance->Money;
  const uint64_t mark = NextEvent();
  const size_t ads = AdsSoFar();
  ASSERT_TRUE(Press("MenuGame.OnClick_Sell5X"));
  game().Advance(0.1);
  EXPECT_EQ(AdsSince(ads), (std::vector<std::string>{"RW_RopeSell"}));
  EXPECT_NEAR(CoinManager::Instance->Money - money, value * 2.0f, 1.0f);
  EXPECT_EQ(State()["rolls"], 0);
  EXPECT_FALSE(WindowShown());
  const std::vector<Json> boosters = Boosters(mark);
  ASSERT_EQ(boosters.size(), 1u);
  // The booster keeps this name whatever the multiplier; this window sold at X2.
  EXPECT_EQ(boosters[0]["booster_name"], "X5sell");
  EXPECT_EQ(boosters[0]["source"], "button");
  // Wound again at once, so what the waits below measure is the offer's own pause and not a lack
  // of rolls.
  WindRolls();
  EXPECT_FALSE(WaitForWindow(15.8));
  EXPECT_TRUE(WaitForWindow(1.5));
  EXPECT_EQ(Caption(), "X3 SELL");
}

TEST_F(SellOfferTest, ARewardArrivingOutsideAWindowDoesNotCloseTheNextOne) {
  BootQuiet();
  WindRolls();
  const float money = CoinManager::Instance->Money;
  const float value = State()["rollsValue"];
  Bonus().On5xSell();  // no window is open yet
  game().Advance(0.1);
  EXPECT_NEAR(CoinManager::Instance->Money - money, value * 2.0f, 1.0f);
  // A flag left set here would count the next window as taken and end it as soon as it opened.
  EXPECT_FALSE(Bonus().X5selled);
  WindRolls();
  ASSERT_TRUE(WaitForWindow(10));
  game().Advance(1.0);
  EXPECT_TRUE(WindowShown());
}

TEST_F(SellOfferTest, ADamagedStoredMultiplierIsBroughtIntoRange) {
  // Written before the boot so that the game loads it; -7 is below the smallest multiplier, 2.
  WriteDataFile("AdsSystem.json", R"({"sellRope": -7})");
  BootQuiet();
  WindRolls();
  ASSERT_TRUE(WaitForWindow(10));
  EXPECT_EQ(Caption(), "X2 SELL");
}

}  // namespace
}  // namespace lumora
