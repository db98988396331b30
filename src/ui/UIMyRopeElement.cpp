/*
 * Draws one rope level and offers a reel of it for a rewarded advertisement. Initialize binds the
 * level and starts it locked; Refresh then sets the lock, the badge and the earnings from the
 * highest level reached. The badge doubles as the permission that OnClick checks.
 */
#include "ui/UIMyRopeElement.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/MainLevelManager.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "rope/RopeSystemController.h"
#include "ui/RopeLevelText.h"
#include "ui/UIMyRopes.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {

void UIMyRopeElement::Initialize(int reelIndex) {
  ReelIndex = reelIndex;
  if (ImgFrontImage) ImgFrontImage->sprite = RopeLevelText::Sprite(reelIndex);
  if (TxtLevel) TxtLevel->text = RopeLevelText::Level(reelIndex);
  if (ObjLocked) ObjLocked->SetActive(true);
}

bool UIMyRopeElement::IsLocked() const {
  return ObjLocked && ObjLocked->activeSelf();
}

bool UIMyRopeElement::IsAdShown() const {
  return ObjAd && ObjAd->activeSelf();
}

void UIMyRopeElement::Refresh(int currentMaxRopeLevel) {
  // With a highest level of 4, element 4 is open and element 5 locked; -1 locks them all.
  const bool locked = currentMaxRopeLevel < ReelIndex;
  if (ObjLocked) ObjLocked->SetActive(locked);
  const MainLevelManager* levels = MainLevelManager::Instance;
  const bool room = levels && levels->ActiveRopeSystem && levels->ActiveRopeSystem->IsReelAddable();
  // The offer needs both an unlocked level and a free place on the active map.
  if (ObjAd) ObjAd->SetActive(room && !locked);
  if (TxtPrice) TxtPrice->text = RopeLevelText::Gain(ReelIndex);
}

void UIMyRopeElement::OnClick() {
  if (!IsAdShown() || !AdvertisingManager::Instance) return;
  // The reel is added and the panel closed inside the callback, not at the click itself.
  AdvertisingManager::Instance->ShowRewarded(EventManager::RW_Upgrade_AddRope_Menu, [this] {
    if (UpgradeManager::Instance) UpgradeManager::Instance->AddRopeFromMyRopes(ReelIndex, 1);
    if (uiMyRopes) uiMyRopes->OnClick_Exit();
  });
}

}  // namespace lumora
