// The chain of maps through the HUD: off, map 1 is the end of the road as before; on, map 1 leads on to
// map 2 for twice map 0's rope, counted from the arrival, with the previous-map button beside it.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameConfigManager.h"

namespace lumora {
namespace {

class MapChainTest : public test::HudFixture {
 protected:
  // Plays from map 0 to map 1 with `rope` collected on map 0 (its limit is 100).
  void ReachMapOne(const std::string& chain, float rope) {
    BootWith(R"({"IsNewMapEnable": true, "NewMapRopeLimit": 100, "NewMapButtonShowLevel": 0)" + chain + "}");
    CoinManager::Instance->AddRope(rope);
    Menu().RefreshUpgrades();
    ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
    Run("advance 0.5");
    ASSERT_EQ(State()["map"], 1);
  }
};

TEST_F(MapChainTest, WithoutTheChainMapOneShowsNoNextMapButton) {
  ReachMapOne("", 150);
  const auto s = State();
  EXPECT_TRUE(s["buttons"].contains("MenuGame.OnClick_PreviousMap"));
  EXPECT_FALSE(s["buttons"].contains("MenuGame.OnClick_NextMap"));
  EXPECT_FALSE(s["labels"].contains("MenuGame.TxtNewMapFill"));
}

TEST_F(MapChainTest, WithTheChainMapOneLeadsOnForTwiceMapZerosRope) {
  ReachMapOne(R"(, "MapChainEnabled": true)", 150);
  auto s = State();
  EXPECT_TRUE(s["buttons"].contains("MenuGame.OnClick_PreviousMap"));
  ASSERT_TRUE(s["buttons"].contains("MenuGame.OnClick_NextMap"));
  // The 150 collected before the arrival count for nothing here.
  EXPECT_EQ(s["labels"]["MenuGame.TxtNewMapFill"], "%0.0");
  CoinManager::Instance->AddRope(100);
  Menu().RefreshUpgrades();
  s = State();
  EXPECT_EQ(s["labels"]["MenuGame.TxtNewMapFill"], "%50.0");  // 100 of 200
  // Still covered: a press does nothing.
  ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
  Run("advance 0.5");
  EXPECT_EQ(State()["map"], 1);

  // The two buttons stand apart, so neither covers the other.
  const Rect next = UIRectOf(*Menu().BtnNewMap);
  const Rect previous = UIRectOf(*Menu().BtnPreviousMap);
  EXPECT_FALSE(next.Contains(previous.Center()));
  EXPECT_FALSE(previous.Contains(next.Center()));

  CoinManager::Instance->AddRope(100);
  Menu().RefreshUpgrades();
  const float moneyFloor = 15.0f;
  SetMoney(1.0f);
  const uint64_t mark = NextEvent();
  ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
  Run("advance 0.5");
  s = State();
  EXPECT_EQ(s["map"], 2);
  EXPECT_EQ(s["money"], moneyFloor);
  EXPECT_TRUE(Contains(EventNames(mark), "area_changed"));
  // Map 2 keeps its own levels, and asks four times map 0's rope.
  EXPECT_EQ(s["addLevel"], 0);
  EXPECT_EQ(s["labels"]["MenuGame.TxtNewMapFill"], "%0.0");
  CoinManager::Instance->AddRope(100);
  Menu().RefreshUpgrades();
  EXPECT_EQ(State()["labels"]["MenuGame.TxtNewMapFill"], "%25.0");
  // Back to map 1: its next-map button is earned now.
  ASSERT_EQ(Run("press MenuGame.OnClick_PreviousMap")["ok"], true);
  Run("advance 0.5");
  s = State();
  EXPECT_EQ(s["map"], 1);
  EXPECT_FALSE(s["labels"].contains("MenuGame.TxtNewMapFill"));
  EXPECT_EQ(s["buttons"]["MenuGame.OnClick_NextMap"], true);
}

TEST_F(MapChainTest, TheLastMapHasNoNextMapButton) {
  BootWith(R"({"IsNewMapEnable": true, "MapChainEnabled": true, "NewMapButtonShowLevel": 0})");
  const int last = MainLevelManager::Instance->RopeSystemCount() - 1;
  PrefUtility::SetMapLevel(last);
  PrefUtility::SetCurrentRopeSystem(last);
  Run("restart");
  Run("advance 0.5");
  const auto s = State();
  EXPECT_EQ(s["map"], last);
  EXPECT_TRUE(s["buttons"].contains("MenuGame.OnClick_PreviousMap"));
  EXPECT_FALSE(s["buttons"].contains("MenuGame.OnClick_NextMap"));
}

}  // namespace
}  // namespace lumora
