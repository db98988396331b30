// The HUD hears the game through events: it listens once per scene, from its creation, and leaves with
// the scene, so restarts, kills and map reloads never leave a handler pointing at a destroyed menu.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Graphics.h"
#include "frame/GameManager.h"
#include "knitting/KnittingSystem.h"
#include "monetisation/AdvertisingManager.h"
#include "rope/OutputReelController.h"
#include "ui/HudTestKit.h"
#include "ui/MenuGlobals.h"
#include "upgrades/UpgradeManager.h"

namespace lumora::test {
namespace {

class HudEventsTest : public HudFixture {
 protected:
  // One event per HUD component and per kind of raiser.
  static void ExpectListeners(size_t n, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(CoinManager::onMoneyChanged.ListenerCount(), n);
    EXPECT_EQ(KnittingSystem::onRopeSpent.ListenerCount(), n);
    EXPECT_EQ(AdvertisingManager::onAdNotReady.ListenerCount(), n);
    EXPECT_EQ(RopeSystemController::onStarted.ListenerCount(), n);
    EXPECT_EQ(RopeSystemController::onTouchHeldAsked.ListenerCount(), n);
    EXPECT_EQ(OutputReelController::onRollsValueChanged.ListenerCount(), n);
    EXPECT_EQ(UpgradeManager::onUpgraded.ListenerCount(), n);
    EXPECT_EQ(BonusManager::onSell5xShownAsked.ListenerCount(), n);
  }
  // The HUD of the scene now running still hears the wallet and the started map.
  void ExpectTheHudFollows(const std::string& when) {
    SCOPED_TRACE(when);
    CoinManager::Instance->AddCoin(123.0f - CoinManager::Instance->Money);
    EXPECT_EQ(MenuGlobals::Instance->txtGold->text, "$123");
    EXPECT_EQ(Menu().mTouchObserver, static_cast<IMenuGameTouchObserver*>(&Map()));
  }
};

TEST_F(HudEventsTest, TheHudListensOnceAcrossRestartsKillsAndReloadsAndLeavesWithTheScene) {
  ExpectListeners(0, "before boot");
  BootAndStart();
  ExpectListeners(1, "booted");
  ExpectTheHudFollows("booted");
  for (const char* command : {"restart", "kill"}) {
    Run(command);
    game().Advance(0.1);
    ExpectListeners(1, command);
    ExpectTheHudFollows(command);
  }
  GameManager::Instance->ReloadAsync();
  game().Advance(0.2);
  ExpectListeners(1, "map reload");
  ExpectTheHudFollows("map reload");
  driver_.reset();
  ExpectListeners(0, "game closed");
}

TEST_F(HudEventsTest, ADestroyedTotalsBarHearsNothingMore) {
  BootAndStart();
  MenuGlobals* bar = MenuGlobals::Instance;
  ASSERT_NE(bar, nullptr);
  bar->scene().Destroy(bar->gameObject());
  game().Frame();
  EXPECT_EQ(MenuGlobals::Instance, nullptr);
  EXPECT_EQ(CoinManager::onMoneyChanged.ListenerCount(), 0u);
  EXPECT_EQ(KnittingSystem::onRopeSpent.ListenerCount(), 0u);
  // The wallet goes on changing with nobody showing it.
  CoinManager::Instance->AddCoin(10.0f);
  CoinManager::Instance->AddRope(5.0f);
  EXPECT_EQ(CoinManager::onRopeChanged.ListenerCount(), 0u);
  EXPECT_EQ(RopeSystemController::onStarted.ListenerCount(), 1u);
}

}  // namespace
}  // namespace lumora::test
