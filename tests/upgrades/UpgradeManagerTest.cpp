// Purchases on the current map through the whole game: money and advertisement variants, their timing
// and placements, merges and their events, map changes, and the extra-reel offer after a merge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/FactoryPopup.h"
#include "engine/Scene.h"
#include "frame/GameConfigManager.h"
#include "monetisation/AdvertisingManager.h"
#include "ui/HudTestKit.h"
#include "ui/NewMapLoadingBar.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

// Each test calls BootAndStart before it touches Upgrades() or the map. Events are then told apart
// by a mark taken with NextEvent just before the action under test.
class UpgradeManagerTest : public test::HudFixture {
 protected:
  UpgradeManager& Upgrades() { return *UpgradeManager::Instance; }
  std::string LastPlacement() {
    // With no request made yet the answer is an empty string, since back() on an empty list is
    // undefined. Otherwise only the newest request counts, so tests check it right after the
    // action.
    const auto& p = AdvertisingManager::RequestedPlacements();
    return p.empty() ? "" : p.back();
  }
  // Merges once, with money, and waits for the merge to finish.
  void MergeWithMoney() {
    // This overwrites the balance with far more than a merge costs, so a test that checks money
    // must set it again afterwards.
    SetMoney(1e7f);
    Upgrades().OnMerge(false, 1);
    // A merge runs over several frames. A failed ASSERT here leaves only this helper, and the
    // calling test carries on.
    ASSERT_TRUE(AdvanceUntil([this] { return !Map().IsMerging(); }, 10));
  }
  // An event's integer parameter.
  static int64_t IntParam(const AnalyticsRecord& e, const char* key) {
    // A missing key and a value of another type both give -1, so a number sent as a float fails
    // the comparison too.
    const auto* v = e.params.Find(key);
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : -1;
  }
  // Gives the first matching event numbered from or later, or null. The pointer refers to the
  // record itself, so use it before the game runs on.
  const AnalyticsRecord* Find(uint64_t from, const std::string& name) {
    for (const auto& e : game().platform().Analytics().Events())
      if (e.seq >= from && e.name == name) return &e;
    return nullptr;
  }
};

TEST_F(UpgradeManagerTest, AddWithFullSlotsTakesNoMoneyAndAddsNothing) {
  BootAndStart();
  FillSlots();
  SetMoney(500);
  const int level = PrefUtility::GetAddLevel();
  Upgrades().OnAdd(false, 1);
  EXPECT_EQ(CoinManager::Instance->Money, 500);
  EXPECT_EQ(PrefUtility::GetAddLevel(), level);
}

TEST_F(UpgradeManagerTest, MoneyAddChargesThePriceAndReports) {
  BootAndStart();
  SetMoney(100);
  const float price = GameConfigManager::Instance->GetAddRopePrice(0);
  const uint64_t mark = NextEvent();
  // Both start at -1 because 0 is a real level: the first reel added reports a total of 1 and
  // level 0.
  int raised = -1, added = -1;
  const int token = Upgrades().add_onRopeAdd([&](int total, int level) {
    raised = total;
    added = level;
  });
  Upgrades().OnAdd(false, 1);
  EXPECT_EQ(CoinManager::Instance->Money, 100 - price);
  EXPECT_EQ(Map().RopesCount(), 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(added, 0);
  const auto names = EventNames(mark);
  EXPECT_TRUE(Contains(names, "Click_AddRope"));
  EXPECT_TRUE(Contains(names, "money"));
  const AnalyticsRecord* upgrade = Find(mark, "upgrade");
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(IntParam(*upgrade, "value"), 1);
  Upgrades().remove_onRopeAdd(token);
  // The second purchase succeeds, as the count of 2 below shows, but raised stays 1 because the
  // listener is gone.
  Upgrades().OnAdd(false, 1);
  EXPECT_EQ(raised, 1);
  // Money short: nothing.
  SetMoney(1);
  Upgrades().OnAdd(false, 1);
  EXPECT_EQ(Map().RopesCount(), 2);
}

// The advertisement pays for all three reels when it has been watched: they are stored at once, and only
// their pops follow, the last 0.4 s later.
TEST_F(UpgradeManagerTest, AThreeTimesAdvertisementAddGrantsEveryReelAtOnceAndPopsThemInSteps) {
  BootAndStart();
  // The balance is still 3 at the end, which shows that the advertisement replaces the price for
  // all three reels.
  SetMoney(3);
  Upgrades().OnAdd(true, 3);
  EXPECT_EQ(LastPlacement(), "RW_Upgrade_AddRope_Button");
  game().Frame();  // the reward arrives
  EXPECT_EQ(Map().RopesCount(), 3);
  EXPECT_EQ(PrefUtility::GetAddLevel(), 3);
  EXPECT_TRUE(Upgrades().IsScheduled("AddRope"));
  // The two steps bracket the last pop: 0.38 s falls just short of 0.4 s, and 0.04 s more makes
  // 0.42 s.
  game().Advance(0.38);
  EXPECT_TRUE(Upgrades().IsScheduled("AddRope"));
  game().Advance(0.04);
  EXPECT_FALSE(Upgrades().IsScheduled("AddRope"));
  EXPECT_EQ(Map().RopesCount(), 3);
  EXPECT_EQ(CoinManager::Instance->Money, 3);
  EXPECT_FALSE(Upgrades().IsAddRopeFreeAvailable);
  // Using the free add switches it off for the configured time; the extra 0.1 s steps past the
  // boundary.
  Run("advance " + std::to_string(GameConfigManager::Instance->FreeAddRopeDisableTimeAfterUse + 0.1));
  EXPECT_TRUE(Upgrades().IsAddRopeFreeAvailable);
}

TEST_F(UpgradeManagerTest, AdvertisementPlacementsByUpgradeAndMultiplier) {
  struct Case {
    int type, multiplier;
    const char* placement;
  };
  // Adding uses one placement for every multiplier, while merge and income switch to the _X name
  // once the multiplier is above 1.
  const Case cases[] = {{0, 1, "RW_Upgrade_AddRope_Button"}, {0, 2, "RW_Upgrade_AddRope_Button"},
                        {0, 3, "RW_Upgrade_AddRope_Button"}, {1, 1, "RW_Upgrade_MergeRopes"},
                        {1, 2, "RW_Upgrade_MergeRopes_X"},   {2, 1, "RW_Upgrade_Income"},
                        {2, 3, "RW_Upgrade_Income_X"}};
  BootAndStart();
  Run("ad skipped");  // nothing granted, so every case starts from the same rotor
  // Two equal reels make a merge possible, so the merge cases get as far as requesting an
  // advertisement.
  AddReels({0, 0});
  for (const Case& c : cases) {
    if (c.type == 0) Upgrades().OnAdd(true, c.multiplier);
    if (c.type == 1) Upgrades().OnMerge(true, c.multiplier);
    if (c.type == 2) Upgrades().OnIncomeUpgrade(true, c.multiplier);
    EXPECT_EQ(LastPlacement(), c.placement) << c.type << " x" << c.multiplier;
    Run("advance 0.1");
  }
  // Still two reels: the skipped advertisements neither added nor merged any, and did not use up
  // the free merge.
  EXPECT_EQ(Map().RopesCount(), 2);
  EXPECT_TRUE(Upgrades().IsMergeFreeAvailable);
}

TEST_F(UpgradeManagerTest, OnlyANewHighestLevelUnlocksAnItem) {
  BootAndStart();
  AddReels({0, 0});
  uint64_t mark = NextEvent();
  MergeWithMoney();
  EXPECT_EQ(State()["reels"], (nlohmann::ordered_json{1}));
  const AnalyticsRecord* unlocked = Find(mark, "item_unlocked");
  ASSERT_NE(unlocked, nullptr);
  EXPECT_EQ(IntParam(*unlocked, "value"), 1);
  const AnalyticsRecord* completed = Find(mark, "level_completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_EQ(completed->level, 1);
  EXPECT_EQ(PrefUtility::GetMergeLevel(), 1);
  EXPECT_TRUE(Logged("HIGH SCORE!!"));

  // The rotor now holds levels 1, 0 and 0. Merging the pair of zeros makes a second level 1, which
  // is no new highest.
  AddReels({0, 0});
  mark = NextEvent();
  // The first merge's HIGH SCORE line is still in the log, so the search has to start after it.
  const uint64_t logMark = Log::NextNumber();
  MergeWithMoney();
  EXPECT_EQ(Find(mark, "item_unlocked"), nullptr);
  EXPECT_EQ(Find(mark, "level_completed"), nullptr);
  EXPECT_FALSE(Logged("HIGH SCORE!!", logMark));
  EXPECT_TRUE(Logged("Merged. newLevel:2", logMark));
}

TEST_F(UpgradeManagerTest, MapChanges) {
  struct Case {
    int from;
    bool next;
    int to;
  };
  // The second and third cases sit at the ends: next on map 4 and previous on map 0 stay put, yet
  // still reload the scene and report the change.
  const Case cases[] = {{0, true, 1}, {4, true, 4}, {0, false, 0}, {3, false, 2}};
  BootAndStart();
  for (const Case& c : cases) {
    // The stored map takes effect at the restart, and the mark is taken after that so start-up
    // events are not counted.
    PrefUtility::SetCurrentRopeSystem(c.from);
    Run("restart");
    Run("advance 0.2");
    ASSERT_EQ(State()["map"], c.from);
    SetMoney(3);
    const uint64_t mark = NextEvent();
    const uint64_t loads = game().scene().LoadCount();
    if (c.next) {
      Upgrades().OnNextMap();
    } else {
      Upgrades().OnPreviousMap();
    }
    // A balance of 3 is raised to the floor of 15, and is already stored before any time passes.
    EXPECT_EQ(PrefUtility::GetMoney(), 15.0f) << c.from;
    Run("advance 0.3");
    EXPECT_EQ(game().scene().LoadCount(), loads + 1) << c.from;
    EXPECT_EQ(State()["map"], c.to) << c.from;
    EXPECT_TRUE(Contains(EventNames(mark), c.next ? "Click_Next_Map" : "Click_Prev_Map")) << c.from;
    const AnalyticsRecord* area = Find(mark, "area_changed");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(IntParam(*area, "levelIndex"), c.to);
  }
  // The last case ends on map 2, so this value does not follow the current map down.
  EXPECT_EQ(PrefUtility::GetMapLevel(), 4);
}

TEST_F(UpgradeManagerTest, MapChangeShowsTheLoadingBarAndKeepsMoneyAboveTheFloor) {
  BootAndStart();
  SetMoney(40);
  Upgrades().OnNextMap();
  EXPECT_NE(game().scene().FindObjectOfType<NewMapLoadingBar>(), nullptr);
  EXPECT_FALSE(FactoryPopup::Instance->IsPopUpActive());  // the loading bar is not a popup
  EXPECT_EQ(State()["gameState"], "MENU");
  EXPECT_EQ(PrefUtility::GetMoney(), 40.0f);
}

TEST_F(UpgradeManagerTest, ExtraReelOfferAtTheFourthMergeOfASessionOnceTheMergeLevelIsEight) {
  BootAndStart();
  // Each merge raises the level by one: 7, 8, 9, 10. The second and third merges already meet the
  // level, so there only the session count holds the offer back.
  PrefUtility::SetMergeLevel(6);
  Run("advance 43");  // past the popup spacing, counted from the start of the app
  // Eight equal reels give four pairs, one for each merge.
  AddReels({0, 0, 0, 0, 0, 0, 0, 0});
  for (int merge = 1; merge <= 3; ++merge) {
    MergeWithMoney();
    // The offer opens within 1.1 s of a merge, as the fourth one shows, so 1.2 s is long enough to
    // prove there is none.
    Run("advance 1.2");
    EXPECT_FALSE(FactoryPopup::Instance->IsPopUpActive()) << merge;
  }
  // Below level 8 or the fourth merge of the session, no merge reaches the period test.
  EXPECT_EQ(Upgrades().ExtraRopeOfferPeriodCheck, 0);
  MergeWithMoney();
  EXPECT_TRUE(Upgrades().isExtraRopeAfterMergedCorutineActivate);
  Run("advance 1.1");
  auto popup = State()["popup"];
  ASSERT_FALSE(popup.is_null());
  EXPECT_EQ(popup["type"], "UIExtraRopeOfferAfterMerge");
  EXPECT_EQ(popup["texts"]["popup.TxtLevel"], "Level 2");
  EXPECT_EQ(popup["texts"]["popup.TxtMultiplierValue"], "X2");
  EXPECT_EQ(Upgrades().ExtraRopeOfferPeriodCheck, 1);
  EXPECT_FALSE(Upgrades().isExtraRopeAfterMergedCorutineActivate);

  // Counted after the merges, so the difference of 2 is the claimed X2 reward alone.
  const int reels = Map().RopesCount();
  Run("advance 2.1");
  ASSERT_EQ(Run("press popup.OnClick_Claim")["ok"], true);
  EXPECT_EQ(LastPlacement(), "RW_Bonus_ExtraRope");
  Run("advance 0.2");
  EXPECT_EQ(Map().RopesCount(), reels + 2);
  EXPECT_TRUE(State()["popup"].is_null());
}

TEST_F(UpgradeManagerTest, ABlockedExtraReelOfferWaitsForTheNextMerge) {
  BootAndStart();
  PrefUtility::SetMergeLevel(8);
  // Within the popup spacing of the app's start: the offer is put off.
  AddReels({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int merge = 1; merge <= 4; ++merge) MergeWithMoney();
  Run("advance 1.1");
  EXPECT_TRUE(Upgrades().TryExstraRopeOfferNextMerge);
  EXPECT_FALSE(FactoryPopup::Instance->IsPopUpActive());
  // This carries the clock past the popup spacing. Time alone does not open the offer; the flag is
  // acted on by the next merge, which then clears it.
  Run("advance 40");
  MergeWithMoney();
  Run("advance 1.1");
  EXPECT_TRUE(FactoryPopup::Instance->IsPopUpActive());
  EXPECT_FALSE(Upgrades().TryExstraRopeOfferNextMerge);
}

}  // namespace
}  // namespace lumora
