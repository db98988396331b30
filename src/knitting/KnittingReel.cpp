/*
 * Drives the look of a rope reel: its material, its turning, and the lock and selection markers.
 */
#include "knitting/KnittingReel.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameConfigManager.h"

namespace lumora {

void KnittingReel::Initialize(int reelIndex) {
  ReelIndex = reelIndex;
  SetSelectedState(false);
  if (MReelRenderer && GameConfigManager::Instance)
    MReelRenderer->setSharedMaterial(
        GameConfigManager::Instance->GetRopeReelLevelElement(reelIndex).RopeMaterial);
}

void KnittingReel::Refresh(int currentMaxRopeLevel) {
  // With a best level of 3, reel 3 is open and reel 4 locked; -1 locks reel 0 too.
  if (ObjLocked) ObjLocked->SetActive(currentMaxRopeLevel < ReelIndex);
}

void KnittingReel::SetSelectedState(bool state) {
  if (ObjSelected) ObjSelected->SetActive(state);
}

void KnittingReel::Rotate() {
  if (MRotator) MRotator->Rotate(Vec3(0, 1, 0), kTurnPerStitch);
}

bool KnittingReel::IsLocked() const {
  // The marker's own active flag is the lock's record; without a marker the reel counts as open.
  return ObjLocked && ObjLocked->activeSelf();
}

}  // namespace lumora
