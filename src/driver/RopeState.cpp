#include "driver/RopeState.h"

#include <vector>

#include "frame/MainLevelManager.h"
#include "rope/InputReelController.h"
#include "rope/InputReelGroup.h"
#include "rope/OutputReelController.h"
#include "rope/RopeSystemController.h"

namespace lumora {

void AddRopeState(nlohmann::ordered_json& state, const StateKeys& want) {
  const MainLevelManager* levels = MainLevelManager::Instance;
  const RopeSystemController* map = levels ? levels->ActiveRopeSystem : nullptr;
  const InputReelGroup* group = map ? map->MInputReelGroup : nullptr;
  const OutputReelController* output = map ? map->MOutputReelController : nullptr;

  if (want("reels")) {
    nlohmann::ordered_json reels = nlohmann::ordered_json::array();
    if (group)
      for (const InputReelController* reel : group->Ropes) reels.push_back(reel->RopeLevel);
    state["reels"] = std::move(reels);
  }
  if (want("slots")) state["slots"] = group ? group->ReelSlotsActiveCount() : 0;
  if (want("slotsTotal")) state["slotsTotal"] = group ? group->ReelSlotsTotalCount() : 0;
  if (want("isMerging")) state["isMerging"] = map && map->IsMerging();
  if (want("speedMultiplier")) state["speedMultiplier"] = map ? map->RotateSpeedMultiplier() : 0.0f;
  if (want("speed")) state["speed"] = map ? map->GetSpeed() : 0.0f;
  if (want("rolls")) state["rolls"] = output ? output->RollCount() : 0;
  if (want("rollsValue")) state["rollsValue"] = output ? output->CalculateMoney() : 0.0f;
  if (want("reelSkin")) state["reelSkin"] = output ? output->ActiveReelMeshIndex() : 0;
}

}  // namespace lumora
