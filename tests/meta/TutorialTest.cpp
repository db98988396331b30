// The first-play guide through the whole game: from the first reel to the first merge, the merge arrow
// following the money, and no replay after a restart.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "frame/GameConfigManager.h"
#include "meta/TutorialManager.h"
#include "ui/HudTestKit.h"

namespace lumora {
namespace {

class TutorialTest : public test::HudFixture {
 protected:
  std::string Step() { return State()["tutorial"]["step"]; }
  bool Active() { return State()["tutorial"]["active"]; }
  bool AddArrow() { return Menu().ObjTutorialArrowAddRope->activeSelf(); }
  bool MergeArrow() { return Menu().ObjTutorialArrowMerge->activeSelf(); }
  bool SellShown() { return State()["buttons"].contains("MenuGame.OnClick_Sell"); }
  float MergePrice() { return GameConfigManager::Instance->GetMergePrice(PrefUtility::GetMergeLevel()); }
};

TEST_F(TutorialTest, FromTheFirstReelToTheFirstMerge) {
  BootAndStart();
  EXPECT_TRUE(Active());
  EXPECT_EQ(Step(), "ADD_FIRST_REEL");
  EXPECT_TRUE(AddArrow());
  EXPECT_FALSE(SellShown());
  EXPECT_FALSE(Menu().ObjTapToSpeedUp->activeSelf());

  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["ok"], true);
  game().Frame();
  EXPECT_EQ(Run("pref PREF_IS_TUTORIAL_DONE")["value"], 1);
  EXPECT_FALSE(AddArrow());
  EXPECT_TRUE(Menu().ObjTapToSpeedUp->activeSelf());
  EXPECT_EQ(Step(), "EARN_10");

  SetMoney(10);
  Run("advance 0.3");
  EXPECT_TRUE(SellShown());
  EXPECT_TRUE(Menu().ObjTutorialArrowSell->activeSelf());
  EXPECT_EQ(Step(), "PAUSE");
  Run("advance 2.1");
  EXPECT_FALSE(Menu().ObjTapToSpeedUp->activeSelf());
  EXPECT_EQ(Step(), "CAN_MERGE");

  // Mergeable but short of the price: no arrow yet.
  AddReels({0});
  Run("advance 0.5");
  EXPECT_FALSE(MergeArrow());
  SetMoney(MergePrice());
  Run("advance 0.2");
  EXPECT_TRUE(MergeArrow());
  EXPECT_EQ(Step(), "MERGE");

  // The arrow follows the money while the merge is still to come.
  SetMoney(MergePrice() - 1);
  Run("advance 0.2");
  EXPECT_FALSE(MergeArrow());
  SetMoney(MergePrice() + 1);
  Run("advance 0.2");
  EXPECT_TRUE(MergeArrow());

  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[1].OnClick")["ok"], true);
  ASSERT_TRUE(AdvanceUntil([this] { return Map().IsMergedTutorial; }, 10));
  Run("advance 0.3");
  EXPECT_FALSE(MergeArrow());
  EXPECT_FALSE(Active());
  EXPECT_EQ(Step(), "DONE");
}

TEST_F(TutorialTest, ARestartInTheMiddleShowsNothingAgain) {
  BootAndStart();
  Run("press MenuGame.UpgradeButtons[0].OnClick");
  Run("advance 0.5");
  ASSERT_TRUE(Active());
  Run("restart");
  Run("advance 0.5");
  EXPECT_FALSE(Active());
  EXPECT_EQ(Step(), "NONE");
  EXPECT_FALSE(AddArrow());
  EXPECT_TRUE(SellShown());
  SetMoney(1e6f);
  AddReels({0});
  Run("advance 1");
  EXPECT_FALSE(MergeArrow());
}

TEST_F(TutorialTest, APlayerWhoAlreadyOwnsAReelPassesTheFirstStepAtOnce) {
  BootAndStart();
  AddReels({0, 1});
  Run("advance 0.1");
  Run("restart");
  // A guide that was never finished, on a rotor that already has reels.
  PrefUtility::SetIsTutorialDone(false);
  game().Frame();
  game().Frame();
  ASSERT_TRUE(Active());
  EXPECT_NE(Step(), "ADD_FIRST_REEL");
  EXPECT_FALSE(AddArrow());
}

}  // namespace
}  // namespace lumora
