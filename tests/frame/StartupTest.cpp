// Start-up through the real scene: order, first play, map choice, the save gate.
#include <gtest/gtest.h>

#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/ColorPaletteManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "rope/RopeSystemController.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Start-up is spread over frames, so these tests either step it with Frame() or let it finish with
// Advance() or BootAndStart().
class StartupTest : public GameFixture {};

// Boot alone leaves the game in MENU, since start-up needs frames to run. The money of 15 is the
// preference default, as nothing has been stored yet.
TEST_F(StartupTest, FirstAdvanceReachesTheGameWithStartingMoney) {
  Boot();
  EXPECT_EQ(State()["gameState"], "MENU");
  auto a = Run("advance 1");
  ASSERT_TRUE(a["ok"]);
  auto s = State();
  EXPECT_EQ(s["gameState"], "GAME");
  EXPECT_EQ(s["initialized"], true);
  EXPECT_EQ(s["money"], 15.0);
  EXPECT_EQ(s["labels"]["MenuGlobals.txtGold"], "$15");
  EXPECT_EQ(s["mode"], "ROPE");
}

// Between the two frames the managers exist but IsSystemInitialized is still false. A save made in
// that gap is refused with a log line and creates no file, so data that is not fully loaded cannot
// replace a stored one.
TEST_F(StartupTest, GameStateWaitsOneFrameAfterTheManagersAndSavesWaitForTheEnd) {
  Boot();
  game().Frame();  // start-up runs to its first wait: every manager is initialised
  EXPECT_EQ(GameManager::Instance->GameState, GameManager::eState::MENU);
  EXPECT_FALSE(GameManager::Instance->IsSystemInitialized);
  const uint64_t mark = Log::NextNumber();
  SaveSystem::SaveAdsSystem(DataAdsSystem());
  EXPECT_TRUE(Logged("Save disabled SYSTEM NOT INITIALIZED", mark));
  EXPECT_TRUE(ReadDataFile("AdsSystem.json").empty());
  game().Frame();
  EXPECT_EQ(GameManager::Instance->GameState, GameManager::eState::GAME);
  EXPECT_TRUE(GameManager::Instance->IsSystemInitialized);
}

// IsFirstGame keeps the old value of the preference for the session, while the preference itself
// is already 0. Hence this run still counts as the first and the one after the restart does not.
TEST_F(StartupTest, FirstPlayIsReadAndClearedBeforeTheConfigurationLoads) {
  Boot();
  game().Frame();
  EXPECT_TRUE(GameManager::Instance->IsFirstGame);
  EXPECT_EQ(Run("pref PREF_IS_FIRST_PLAY")["value"], 0);
  // The flag was stored before the configuration logged its first line of this start-up.
  Run("restart");
  game().Frame();
  EXPECT_FALSE(GameManager::Instance->IsFirstGame);
}

// Index 7 with five maps gives 7 % 5 = 2, and the palette must follow the same index. The restart
// is needed because the map is chosen during start-up.
TEST_F(StartupTest, StoredMapIndexIsTakenModuloTheMapCount) {
  Boot();
  PrefUtility::SetCurrentRopeSystem(7);
  Run("restart");
  game().Advance(0.1);
  ASSERT_EQ(MainLevelManager::Instance->RopeSystemCount(), 5);
  EXPECT_EQ(MainLevelManager::Instance->ActiveRopeSystem->Index(), 2);
  EXPECT_EQ(ColorPaletteManager::Instance->CurrentPalette(), 2);
  EXPECT_EQ(State()["map"], 2);
  int active = 0;
  // Every map object exists in the scene, so the test counts the active ones to make sure the
  // others are switched off.
  for (auto* map : MainLevelManager::Instance->RopeSystems) active += map->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1);
}

// Only IsEnabled changes with the mode. The map object stays active, so it can resume without
// being set up again.
TEST_F(StartupTest, KnittingModeStopsTheRotorAndReturningResumesIt) {
  BootAndStart();
  auto* levels = MainLevelManager::Instance;
  levels->ToKnittingSystem();
  EXPECT_EQ(State()["mode"], "KNITTING");
  EXPECT_FALSE(levels->ActiveRopeSystem->IsEnabled);
  EXPECT_TRUE(levels->ActiveRopeSystem->gameObject().activeSelf());
  levels->ToRopeSystem();
  EXPECT_EQ(State()["mode"], "ROPE");
  EXPECT_TRUE(levels->ActiveRopeSystem->IsEnabled);
}

// ReloadAsync drops the state to MENU at once, but the scene is loaded by the frames that follow.
TEST_F(StartupTest, ReloadRebuildsTheSceneAndRunsStartUpAgain) {
  BootAndStart();
  const uint64_t loads = game().scene().LoadCount();
  const uint64_t mark = Log::NextNumber();
  GameManager::Instance->ReloadAsync();
  EXPECT_EQ(GameManager::Instance->GameState, GameManager::eState::MENU);
  game().Advance(0.1);
  EXPECT_EQ(game().scene().LoadCount(), loads + 1);
  EXPECT_EQ(State()["gameState"], "GAME");
  // The advertising service outlives the scene, so the second start-up finds it initialised and
  // must cope with that.
  EXPECT_TRUE(Logged("Advertising ALREADY initialized", mark));
}

}  // namespace
}  // namespace lumora
