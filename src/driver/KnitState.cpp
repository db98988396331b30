/*
 * Reads the knitting mode into a plain reading, then writes it out as one JSON object under a
 * single key. The reading follows a chain from the level manager to its active knitting system to
 * the current item, while the menu and the camera are looked up separately. A missing link costs
 * only the values that depend on it.
 */
#include "driver/KnitState.h"

#include <vector>

#include "driver/StateReadings.h"
#include "engine/GameObject.h"
#include "frame/MainLevelManager.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnitItem.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "persistence/PrefUtility.h"
#include "presentation/CameraManager.h"

namespace lumora {

KnitReading ReadKnit() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  // Null when no level manager exists; the fields taken from it then fall back to defaults.
  const KnittingSystem* knitting = levels ? levels->ActiveKnittingSystem : nullptr;
  const KnitItem* item = knitting ? knitting->MItem : nullptr;
  const MenuKnitting* menu = MenuKnitting::Instance;
  const CameraManager* cameras = CameraManager::Instance;
  KnitReading k;
  k.item = knitting ? knitting->ActiveItemIndex : 0;
  k.knitted = item ? item->CurrentIndex() : 0;
  k.size = knitting ? knitting->GetItemSize() : KnittingSystem::kDefaultItemSize;
  k.fill = knitting ? knitting->Fill() : 0.0f;
  k.isKnitting = knitting && knitting->IsKnitting;
  k.open = knitting && knitting->IsActive();
  k.sellPrice = menu ? menu->sellPrice : 0.0f;
  // Without a menu the multiplier reads 2, not 0.
  k.sellMultiplier = menu ? menu->sellMultiplier : 2;
  k.ropeFinished = menu && menu->IsRopeFinishedShown();
  k.knittingCamera = cameras && cameras->CurrentView() == CameraManager::eCameraView::KNITTING;
  return k;
}

void AddKnitState(nlohmann::ordered_json& state, const StateKeys& want) {
  // Returns before anything is read, so an unwanted key costs no preference lookups.
  if (!want("knit")) return;
  const KnitReading k = ReadKnit();
  nlohmann::ordered_json knit;
  knit["item"] = k.item;
  knit["knitted"] = k.knitted;
  knit["size"] = k.size;
  knit["fill"] = k.fill;
  knit["isKnitting"] = k.isKnitting;
  knit["open"] = k.open;
  knit["sellPrice"] = k.sellPrice;
  knit["sellMultiplier"] = k.sellMultiplier;
  knit["ropeFinished"] = k.ropeFinished;
  std::vector<int> unlocked;
  const int garments = FactoryKnitting::Instance ? FactoryKnitting::Instance->Count() : 0;
  // Lists garment indices, not flags: with 0 and 2 unlocked the answer is [0,2], and without a
  // factory it is empty.
  for (int i = 0; i < garments; ++i)
    if (PrefUtility::GetKnitItemState(i)) unlocked.push_back(i);
  knit["unlocked"] = unlocked;
  // MAIN stands for every view other than KNITTING, and for no camera manager at all.
  knit["camera"] = k.knittingCamera ? "KNITTING" : "MAIN";
  state["knit"] = std::move(knit);
}

}  // namespace lumora
