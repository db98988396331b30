/*
 * Brings the managers up in a fixed order in a sequence spread over frames, then starts the
 * current map and opens the GAME state. Pause and resume work as a pair around knitting: the pause
 * closes an open view and leaves a flag, and the resume uses that flag up to decide whether to
 * reopen it. A reload drops the state to MENU first and then waits on the scene load.
 */
#include "frame/GameManager.h"

#include <utility>

#include "bonus/BonusManager.h"
#include "bonus/OfflineEarnings.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GlobalVariables.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "meta/RankingManager.h"
#include "monetisation/AdvertisingManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/CameraManager.h"
#include "presentation/InGameAudioManager.h"
#include "ui/MainCanvasManager.h"
#include "ui/MenuGame.h"
#include "ui/MenuGlobals.h"
#include "ui/MenuSettings.h"

namespace lumora {

void GameManager::Start() {
  StartSequence(IStartUp());
}

void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::OnApplicationPause() {
  if (MenuGame::Instance) MenuGame::Instance->OnApplicationPause();
  // Stitches are written only as the knitting view closes (the rope they cost is stored at once).
  KnittingSystem* knitting =
      MainLevelManager::Instance ? MainLevelManager::Instance->ActiveKnittingSystem : nullptr;
  if (knitting && knitting->IsActive()) {
    knitting->Deactivate();
    // Set only when the view was open here, so the resume does not open knitting for a player who
    // was elsewhere.
    knittingClosed_ = true;
  }
}

void GameManager::OnApplicationResume() {
  if (MenuGame::Instance) MenuGame::Instance->OnApplicationResume();
  // The exchange clears the flag even if nothing is reopened below, so a second resume without a
  // pause in between stops here.
  if (!std::exchange(knittingClosed_, false)) return;
  const MainLevelManager* levels = MainLevelManager::Instance;
  KnittingSystem* knitting = levels ? levels->ActiveKnittingSystem : nullptr;
  if (knitting && !knitting->IsActive() && levels->ActiveSystem() == MainLevelManager::eSystem::KNITTING)
    knitting->Activate();
}

Sequence GameManager::IStartUp() {
  // Read before it is cleared: IsFirstGame keeps the stored answer, while the next start-up, a
  // scene reload included, finds false.
  IsFirstGame = PrefUtility::GetIsFirstPlay();
  if (IsFirstGame) PrefUtility::SetIsFirstPlay(false);
  GlobalVariables::RefreshSettingsVar();
  // Comes before the other managers, so those that take a tunable in their own Initialize find the
  // final values.
  if (GameConfigManager::Instance) GameConfigManager::Instance->Initialize();
  if (AdvertisingManager::Instance) AdvertisingManager::Instance->Initialize();
  if (MainLevelManager::Instance) MainLevelManager::Instance->Initialize();
  if (CoinManager::Instance) CoinManager::Instance->Initialize();
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->Initialize();
  if (CameraManager::Instance) CameraManager::Instance->Initialize();
  if (BonusManager::Instance) BonusManager::Instance->Initialize();
  if (RankingManager::Instance) RankingManager::Instance->Initialize();
  if (MenuGame::Instance) {
    MenuGame::Instance->Initialize();
    MenuGame::Instance->RefreshUpgrades();
  }
  if (MenuGlobals::Instance) MenuGlobals::Instance->Initialize();
  if (MenuSettings::Instance) MenuSettings::Instance->Initialize();
  if (MenuKnitting::Instance) MenuKnitting::Instance->Initialize();
  if (MainCanvasManager::Instance) MainCanvasManager::Instance->Initialize();
  co_await NextFrame();
  StartGame();
  IsSystemInitialized = true;
  // What was earned while away is paid once the game is up (only when that option is on).
  if (OfflineEarnings::Instance) OfflineEarnings::Instance->OnGameStart();
  co_await NextFrame();
}

void GameManager::StartGame() {
  if (MainLevelManager::Instance) MainLevelManager::Instance->StartCurrentSystem();
  GameState = eState::GAME;
}

void GameManager::ReloadAsync() {
  // Changed before the load begins, so input handlers that check the state stop acting at once.
  GameState = eState::MENU;
  StartSequence(IReload());
}

Sequence GameManager::IReload() {
  auto load = scene().ReloadAsync();
  // The reload replaces this component at the end of the frame, and this sequence with it.
  while (!load->isDone) co_await NextFrame();
}

}  // namespace lumora
