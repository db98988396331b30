#include "driver/KnitState.h"

#include <vector>

#include "engine/GameObject.h"
#include "frame/MainLevelManager.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnitItem.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "persistence/PrefUtility.h"
#include "presentation/CameraManager.h"

namespace lumora {

void AddKnitState(nlohmann::ordered_json& state, const StateKeys& want) {
  if (!want("knit")) return;
  const MainLevelManager* levels = MainLevelManager::Instance;
  const KnittingSystem* knitting = levels ? levels->ActiveKnittingSystem : nullptr;
  const KnitItem* item = knitting ? knitting->MItem : nullptr;
  const MenuKnitting* menu = MenuKnitting::Instance;
  const CameraManager* cameras = CameraManager::Instance;

  nlohmann::ordered_json knit;
  knit["item"] = knitting ? knitting->ActiveItemIndex : 0;
  knit["knitted"] = item ? item->CurrentIndex() : 0;
  knit["size"] = knitting ? knitting->GetItemSize() : KnittingSystem::kDefaultItemSize;
  knit["fill"] = knitting ? knitting->Fill() : 0.0f;
  knit["isKnitting"] = knitting && knitting->IsKnitting;
  knit["open"] = knitting && knitting->IsActive();
  knit["sellPrice"] = menu ? menu->sellPrice : 0.0f;
  knit["sellMultiplier"] = menu ? menu->sellMultiplier : 2;
  knit["ropeFinished"] = menu && menu->IsRopeFinishedShown();
  std::vector<int> unlocked;
  const int garments = FactoryKnitting::Instance ? FactoryKnitting::Instance->Count() : 0;
  for (int i = 0; i < garments; ++i)
    if (PrefUtility::GetKnitItemState(i)) unlocked.push_back(i);
  knit["unlocked"] = unlocked;
  knit["camera"] =
      cameras && cameras->CurrentView() == CameraManager::eCameraView::KNITTING ? "KNITTING" : "MAIN";
  state["knit"] = std::move(knit);
}

}  // namespace lumora
