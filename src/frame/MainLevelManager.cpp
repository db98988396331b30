/*
 * Collects the maps under LevelsParent, initializes each, and leaves active only the one picked by
 * the stored index. Initialize has to run before StartCurrentSystem, which starts the map it
 * picked. The two mode switches then act on that map and the knitting system, setting
 * activeSystem_ first and taking the canvas, menu and camera along.
 */
#include "frame/MainLevelManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "knitting/ColorPaletteManager.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "meta/TutorialManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/CameraManager.h"
#include "rope/RopeSystemController.h"
#include "ui/MainCanvasManager.h"

namespace lumora {

void MainLevelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int MainLevelManager::ActiveRopeSystemIndex() const {
  return ActiveRopeSystem ? ActiveRopeSystem->Index() : -1;
}

void MainLevelManager::Initialize() {
  RopeSystems.clear();
  if (LevelsParent) LevelsParent->GetComponentsInChildren<RopeSystemController>(RopeSystems, true);
  ActiveKnittingSystem = gameObject().GetComponentInChildren<KnittingSystem>(true);

  for (int i = 0; i < RopeSystemCount(); ++i) {
    GameObject& map = RopeSystems[i]->gameObject();
    // Each map is active just for its own Initialize; the number it gets is its position in
    // RopeSystems.
    map.SetActive(true);
    RopeSystems[i]->Initialize(i);
    map.SetActive(false);
  }
  for (RopeSystemController* map : RopeSystems) map->gameObject().SetActive(false);

  if (RopeSystems.empty()) {
    Log::Error("MainLevelManager: the scene holds no map");
    return;
  }
  // The map change never stores a negative index, but a damaged store could hold one.
  const int stored = PrefUtility::GetCurrentRopeSystem();
  const int count = RopeSystemCount();
  // The remainder keeps the sign of the stored value, hence the second step: with 3 maps, 4 gives
  // 1, and -1 gives (-1 + 3) % 3 = 2. The empty check above keeps count from being zero.
  const int index = ((stored % count) + count) % count;
  ActiveRopeSystem = RopeSystems[index];
  ActiveRopeSystem->gameObject().SetActive(true);
  if (ColorPaletteManager::Instance) ColorPaletteManager::Instance->SetPalette(index);
  if (ActiveKnittingSystem) ActiveKnittingSystem->Initialize();
}

void MainLevelManager::StartCurrentSystem() {
  activeSystem_ = eSystem::ROPE;
  StartSystem(ActiveRopeSystem);
}

void MainLevelManager::StartSystem(RopeSystemController* system) {
  if (!system) return;
  StopAllSequences();
  // The requested map is switched off here too if it was active, so it goes through a fresh
  // activation below.
  for (RopeSystemController* map : RopeSystems)
    if (map->gameObject().activeSelf()) map->gameObject().SetActive(false);
  ActiveRopeSystem = system;
  system->gameObject().SetActive(true);
  system->StartSystem();
  if (TutorialManager::Instance) TutorialManager::Instance->CheckTutorial();
}

void MainLevelManager::ToKnittingSystem() {
  activeSystem_ = eSystem::KNITTING;
  if (ActiveRopeSystem) {
    // Only the flag is cleared and the object stays active, so ToRopeSystem can resume the map
    // without starting it again.
    ActiveRopeSystem->IsEnabled = false;
    // The map stands still while knitting: its rolls are stored as they stop.
    ActiveRopeSystem->SaveRollsIfChanged();
  }
  if (ActiveKnittingSystem) ActiveKnittingSystem->Activate();
  if (MainCanvasManager::Instance) MainCanvasManager::Instance->Activate(MainCanvasManager::eMenu::KNITTING);
  if (MenuKnitting::Instance) MenuKnitting::Instance->Activate();
  if (CameraManager::Instance) CameraManager::Instance->SetCameraView(CameraManager::eCameraView::KNITTING);
}

void MainLevelManager::ToRopeSystem() {
  activeSystem_ = eSystem::ROPE;
  if (ActiveRopeSystem) ActiveRopeSystem->IsEnabled = true;
  if (MainCanvasManager::Instance) MainCanvasManager::Instance->Activate(MainCanvasManager::eMenu::GAME);
  if (ActiveKnittingSystem) ActiveKnittingSystem->Deactivate();
  if (MenuKnitting::Instance) {
    // Reset on leaving, so the next knitting visit does not begin with the popup marked as
    // created.
    MenuKnitting::Instance->IsMoreRopePopupCreated = false;
    MenuKnitting::Instance->IsActive = false;
  }
  if (CameraManager::Instance) CameraManager::Instance->SetCameraView(CameraManager::eCameraView::MAIN);
}

}  // namespace lumora
