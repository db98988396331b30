/*
 * Takes a snapshot of the active rope system and copies the wanted parts of it into a JSON object.
 * The reading walks from the level manager to the rope system and on to its reel group and output
 * reel. A null at any link makes what hangs below it null too, so those fields end as zero, false
 * or an empty list. The filter decides only which keys are written, because the whole reading is
 * taken first.
 */
#include "driver/RopeState.h"

#include <vector>

#include "driver/StateReadings.h"
#include "frame/MainLevelManager.h"
#include "rope/InputReelController.h"
#include "rope/InputReelGroup.h"
#include "rope/OutputReelController.h"
#include "rope/RopeSystemController.h"

namespace lumora {

void ReadRope(RopeReading& out) {
  const MainLevelManager* levels = MainLevelManager::Instance;
  const RopeSystemController* map = levels ? levels->ActiveRopeSystem : nullptr;
  const InputReelGroup* group = map ? map->MInputReelGroup : nullptr;
  const OutputReelController* output = map ? map->MOutputReelController : nullptr;
  out.reels.clear();
  if (group)
    for (const InputReelController* reel : group->Ropes) out.reels.push_back(reel->RopeLevel);
  out.slots = group ? group->ReelSlotsActiveCount() : 0;
  out.slotsTotal = group ? group->ReelSlotsTotalCount() : 0;
  out.isMerging = map && map->IsMerging();
  out.speedMultiplier = map ? map->RotateSpeedMultiplier() : 0.0f;
  out.speed = map ? map->GetSpeed() : 0.0f;
  out.rolls = output ? output->RollCount() : 0;
  out.rollsValue = output ? output->CalculateMoney() : 0.0f;
  out.reelSkin = output ? output->ActiveReelMeshIndex() : 0;
}

void AddRopeState(nlohmann::ordered_json& state, const StateKeys& want) {
  RopeReading r;
  ReadRope(r);
  // ordered_json keeps insertion order, so for new keys the order of these lines is the order in
  // the output.
  if (want("reels")) state["reels"] = r.reels;
  if (want("slots")) state["slots"] = r.slots;
  if (want("slotsTotal")) state["slotsTotal"] = r.slotsTotal;
  if (want("isMerging")) state["isMerging"] = r.isMerging;
  if (want("speedMultiplier")) state["speedMultiplier"] = r.speedMultiplier;
  if (want("speed")) state["speed"] = r.speed;
  if (want("rolls")) state["rolls"] = r.rolls;
  if (want("rollsValue")) state["rollsValue"] = r.rollsValue;
  if (want("reelSkin")) state["reelSkin"] = r.reelSkin;
}

}  // namespace lumora
