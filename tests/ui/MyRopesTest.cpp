// The owned-ropes panel: which levels are unlocked, when the advertisement badge shows, what a watched
// advertisement adds, and the gain labels.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "ui/UIMyRopeElement.h"
#include "ui/UIMyRopes.h"

namespace lumora {
namespace {

// Checks the panel of owned ropes, which has one element for each rope level in the game's
// configuration. The tests put reels on the rotor, open the panel with Show or through the HUD
// button, and compare each element's lock, badge and labels with the highest level present. Show
// is where the elements take up the current reels and income level, so a test that changes either
// opens the panel again before looking.
class MyRopesTest : public test::HudFixture {
 protected:
  UIMyRopes& Panel() { return *Menu().UIMyRopesPanel; }
  std::vector<bool> Locked() {
    std::vector<bool> out;
    for (UIMyRopeElement* e : Panel().UIMyRopeElements) out.push_back(e->IsLocked());
    return out;
  }
  // The expected locks, by index: a level is locked when it lies above the highest.
  // UnlockedUpTo(2, 4) gives false, false, false, true, and a highest of -1 locks them all.
  static std::vector<bool> UnlockedUpTo(int highest, size_t count) {
    std::vector<bool> out;
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<int>(i) > highest);
    return out;
  }
};

TEST_F(MyRopesTest, OneElementPerRopeLevelWithItsNumber) {
  BootAndStart();
  const size_t levels = static_cast<size_t>(GameConfigManager::Instance->RopeReelMaterialsCount());
  ASSERT_EQ(Panel().UIMyRopeElements.size(), levels);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
  Panel().Show();
  auto labels = State()["labels"];
  EXPECT_EQ(labels["UIMyRopes.UIMyRopeElements[0].TxtLevel"], "Level 1");
  // Elements count from 0 and their labels from 1, so the last index, levels - 1, shows the number
  // of levels itself.
  EXPECT_EQ(labels["UIMyRopes.UIMyRopeElements[" + std::to_string(levels - 1) + "].TxtLevel"],
            "Level " + std::to_string(levels));
  EXPECT_EQ(Panel().UIMyRopeElements[3]->ImgFrontImage->sprite,
            GameConfigManager::Instance->GetRopeReelLevelElement(3).MaterialSprite);
  EXPECT_EQ(Run("press UIMyRopes.OnClick_Exit")["ok"], true);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(MyRopesTest, LevelsUpToTheHighestOnTheRotorAreUnlocked) {
  struct Case {
    std::vector<int> reels;
    int highest;
  };
  // An empty rotor is written as -1. With reels 0 and 3, levels 1 and 2 are unlocked as well
  // although no such reel is there: the highest one decides, not the set.
  const Case cases[] = {{{}, -1}, {{0, 3}, 3}, {{2}, 2}};
  BootAndStart();
  const size_t levels = Panel().UIMyRopeElements.size();
  for (const Case& c : cases) {
    while (Map().RopesCount() > 0) Map().RemoveInputReel(Map().GetCurrentRopeLevels().front());
    // The rotor was emptied just above, so the reels of the case before cannot raise the highest
    // level of this one.
    AddReels(c.reels);
    Panel().Show();
    EXPECT_EQ(Locked(), UnlockedUpTo(c.highest, levels)) << c.highest;
    for (size_t i = 0; i < levels; ++i)
      EXPECT_EQ(Panel().UIMyRopeElements[i]->IsAdShown(), static_cast<int>(i) <= c.highest) << i;
  }
}

TEST_F(MyRopesTest, WithEverySlotTakenNoBadgeShowsAndPressesDoNothing) {
  BootAndStart();
  FillSlots();
  Panel().Show();
  for (UIMyRopeElement* e : Panel().UIMyRopeElements) EXPECT_FALSE(e->IsAdShown());
  // The press is taken with "ok"; that it does nothing shows in the empty list of requested
  // advertisements.
  EXPECT_EQ(Run("press UIMyRopes.UIMyRopeElements[0].OnClick")["ok"], true);
  EXPECT_TRUE(State()["adsRequested"].empty());
}

TEST_F(MyRopesTest, AWatchedAdvertisementAddsAReelOfTheLevelAndClosesThePanel) {
  BootAndStart();
  AddReels({0, 2});
  // Add level 3 is enough for the HUD to show the owned-ropes button, which the test presses
  // instead of calling Show.
  PrefUtility::SetAddLevel(3);
  Menu().RefreshUpgrades();
  ASSERT_EQ(Run("press MenuGame.OnClick_MyRopes")["ok"], true);
  ASSERT_TRUE(Panel().gameObject().activeSelf());
  ASSERT_EQ(Run("press UIMyRopes.UIMyRopeElements[2].OnClick")["ok"], true);
  EXPECT_EQ(State()["adsRequested"].back(), "RW_Upgrade_AddRope_Menu");
  Run("advance 0.2");
  auto s = State();
  EXPECT_EQ(s["reels"], (nlohmann::ordered_json{0, 2, 2}));
  // The reel from the advertisement counts as an add upgrade, so the level goes from 3 to 4.
  EXPECT_EQ(s["addLevel"], 4);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(MyRopesTest, GainLabelsFollowTheIncomeLevelAtEveryOpening) {
  BootAndStart();
  Panel().Show();
  const std::string before = State()["labels"]["UIMyRopes.UIMyRopeElements[1].TxtPrice"];
  EXPECT_EQ(before, "$" + TextUtility::MoneyToString(
                              GameConfigManager::Instance->GetMoneyPointSingleRopeGain(1, 0), "0.0"));
  PrefUtility::SetIncomeLevel(5);
  // The panel is still open from before; calling Show again is enough to work out the labels anew.
  Panel().Show();
  const std::string after = State()["labels"]["UIMyRopes.UIMyRopeElements[1].TxtPrice"];
  EXPECT_EQ(after, "$" + TextUtility::MoneyToString(
                             GameConfigManager::Instance->GetMoneyPointSingleRopeGain(1, 5), "0.0"));
  // Both labels could match their formula and still be equal if the income level had no effect, so
  // the difference is checked too.
  EXPECT_NE(before, after);
}

}  // namespace
}  // namespace lumora
