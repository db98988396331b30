/*
 * Keeps the garment list: Initialize collects the entries, numbers them in list order and hides
 * the panel, and RefreshItemStates derives each entry's look from the stored unlock flags and the
 * active garment. Unlock flags are read afresh on every call, never cached here. Show only makes
 * the panel visible, so the states have to be refreshed separately.
 */
#include "knitting/UIMyDress.h"

#include "engine/GameObject.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnittingSystem.h"
#include "knitting/UIMyDressElement.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

bool IsUnlocked(const UIMyDressElement* element) {
  return PrefUtility::GetKnitItemState(element->DressIndex);
}

}  // namespace

void UIMyDress::Initialize() {
  UIMyDressElements.clear();
  if (UIMyDressParent) UIMyDressParent->GetComponentsInChildren<UIMyDressElement>(UIMyDressElements, true);
  for (size_t i = 0; i < UIMyDressElements.size(); ++i) UIMyDressElements[i]->Initialize(static_cast<int>(i));
  OnClick_Exit();
}

void UIMyDress::Show() {
  gameObject().SetActive(true);
}

void UIMyDress::OnClick_Exit() {
  gameObject().SetActive(false);
}

bool UIMyDress::IsShown() const {
  return gameObject().activeSelf();
}

// The lock test comes first, so an active garment that is not unlocked shows as LOCKED. Without a
// knitting system, garment 0 counts as the active one.
void UIMyDress::RefreshItemStates() {
  const KnittingSystem* knitting =
      MainLevelManager::Instance ? MainLevelManager::Instance->ActiveKnittingSystem : nullptr;
  const int active = knitting ? knitting->ActiveItemIndex : 0;
  for (UIMyDressElement* element : UIMyDressElements) {
    if (!IsUnlocked(element)) {
      element->SetState(UIMyDressElement::eState::LOCKED);
    } else if (element->DressIndex == active) {
      element->SetState(UIMyDressElement::eState::SELECTED);
    } else {
      element->SetState(UIMyDressElement::eState::UNSELECTED);
    }
  }
}

int UIMyDress::LockedCount() const {
  int count = 0;
  for (const UIMyDressElement* element : UIMyDressElements) count += IsUnlocked(element) ? 0 : 1;
  return count;
}

std::vector<UIMyDressElement*> UIMyDress::GetLockedItems() const {
  std::vector<UIMyDressElement*> locked;
  for (UIMyDressElement* element : UIMyDressElements) {
    // With six entries of which 0 and 2 are unlocked, the result is 1, 3 and 4, and entry 5 is
    // left out.
    if (static_cast<int>(locked.size()) >= kMaxLockedItems) break;
    if (!IsUnlocked(element)) locked.push_back(element);
  }
  return locked;
}

}  // namespace lumora
