/*
 * Collects the rope rows once, numbers them, and brings them up to date each time the panel opens.
 * Initialize must run before Show, which walks the collected list, and it leaves the panel hidden.
 */
#include "ui/UIMyRopes.h"

#include "engine/GameObject.h"
#include "frame/MainLevelManager.h"
#include "rope/RopeSystemController.h"
#include "ui/UIMyRopeElement.h"

namespace lumora {

void UIMyRopes::Initialize() {
  UIMyRopeElements.clear();
  GameObject* parent = MyRopeElementsParent ? MyRopeElementsParent : &gameObject();
  parent->GetComponentsInChildren<UIMyRopeElement>(UIMyRopeElements, true);
  for (size_t i = 0; i < UIMyRopeElements.size(); ++i) {
    UIMyRopeElements[i]->uiMyRopes = this;
    // The position in the list becomes the rope level, so the order in which rows are found
    // matters.
    UIMyRopeElements[i]->Initialize(static_cast<int>(i));
  }
  gameObject().SetActive(false);
}

void UIMyRopes::Show() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  // Without an active map, -1 lies below each level and locks every row.
  const int highest =
      levels && levels->ActiveRopeSystem ? levels->ActiveRopeSystem->GetCurrentMaxRopeLevel() : -1;
  for (UIMyRopeElement* element : UIMyRopeElements) element->Refresh(highest);
  gameObject().SetActive(true);
}

void UIMyRopes::OnClick_Exit() {
  gameObject().SetActive(false);
}

}  // namespace lumora
