#include "driver/RopeState.h"

#include <vector>

#include "frame/MainLevelManager.h"
#include "rope/InputReelController.h"
#include "rope/InputReelGroup.h"
#include "rope/OutputReelController.h"
#include "rope/RopeSystemController.h"

namespace lumora {

void AddRopeState(nlohmann::ordered_json& state) {
  const MainLevelManager* levels = MainLevelManager::Instance;
  const RopeSystemController* map = levels ? levels->ActiveRopeSystem : nullptr;
  const InputReelGroup* group = map ? map->MInputReelGroup : nullptr;
  const OutputReelController* output = map ? map->MOutputReelController : nullptr;

  std::vector<int> reels;
  if (group)
    for (const InputReelController* reel : group->Ropes) reels.push_back(reel->RopeLevel);
  state["reels"] = reels;
  state["slots"] = group ? group->ReelSlotsActiveCount() : 0;
  state["slotsTotal"] = group ? group->ReelSlotsTotalCount() : 0;
  state["isMerging"] = map && map->IsMerging();
  state["speedMultiplier"] = map ? map->RotateSpeedMultiplier() : 0.0f;
  state["speed"] = map ? map->GetSpeed() : 0.0f;
  state["rolls"] = output ? output->RollCount() : 0;
  state["rollsValue"] = output ? output->CalculateMoney() : 0.0f;
  state["reelSkin"] = output ? output->ActiveReelMeshIndex() : 0;
}

}  // namespace lumora
