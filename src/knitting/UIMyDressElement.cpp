/*
 * Maps a tap on a garment entry to an action by its State: a locked entry asks for a rewarded
 * advertisement, an unselected one becomes the active garment, and the selected one ignores the
 * tap. Both selecting paths set the garment first and then have the owning list refresh, so the
 * former selection loses its mark.
 */
#include "knitting/UIMyDressElement.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/MainLevelManager.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnittingSystem.h"
#include "knitting/UIMyDress.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

KnittingSystem* Knitting() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveKnittingSystem : nullptr;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UIMyDressElement::Initialize(int dressIndex) {
  DressIndex = dressIndex;
  const FactoryKnitting* factory = FactoryKnitting::Instance;
  // An entry numbered past the factory's garments keeps the sprite it already has.
  if (ImgFrontImage && factory && dressIndex < factory->Count())
    ImgFrontImage->sprite = factory->KnitItems[static_cast<size_t>(dressIndex)].Icon;
}

void UIMyDressElement::SetState(eState state) {
  State = state;
  SetShown(Locked, state == eState::LOCKED);
  SetShown(Ads, state == eState::LOCKED);
  SetShown(Selected, state == eState::SELECTED);
}

void UIMyDressElement::OnClick() {
  switch (State) {
    case eState::LOCKED:
      SelectItemWithAd();
      return;
    case eState::UNSELECTED:
      SelectItem();
      return;
    case eState::SELECTED:
      return;
  }
}

// Writes only the stored flag; the entry keeps its old State until the list's RefreshItemStates
// runs.
void UIMyDressElement::Unlock() {
  PrefUtility::SetKnitItemState(DressIndex, true);
}

void UIMyDressElement::SelectItem() {
  if (KnittingSystem* knitting = Knitting()) knitting->SetItem(DressIndex);
  if (uiMyDress) uiMyDress->RefreshItemStates();
}

void UIMyDressElement::SelectItemWithAd() {
  if (!AdvertisingManager::Instance) return;
  const std::string placement = std::string(EventManager::RW_Knit_Model_Button_) + std::to_string(DressIndex);
  AdvertisingManager::Instance->ShowRewarded(placement, [this] {
    // The flag has to be stored before the refresh below, which reads it and would otherwise show
    // the entry as LOCKED again.
    PrefUtility::SetKnitItemState(DressIndex, true);
    if (KnittingSystem* knitting = Knitting()) knitting->SetItem(DressIndex);
    if (uiMyDress) uiMyDress->RefreshItemStates();
  });
}

}  // namespace lumora
