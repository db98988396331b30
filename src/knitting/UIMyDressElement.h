#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;
class Image;
class UIMyDress;

// One entry of the garment list: picks its garment, or unlocks it for a watched advertisement.
class UIMyDressElement final : public Component {
 public:
  enum class eState { UNSELECTED = 0, SELECTED = 1, LOCKED = 2 };

  void Initialize(int dressIndex);
  void SetState(eState state);
  void OnClick();
  void Unlock();
  void SelectItem();
  void SelectItemWithAd();

  lumora::UIMyDress* uiMyDress = nullptr;
  Image* ImgFrontImage = nullptr;
  GameObject* Locked = nullptr;
  GameObject* Ads = nullptr;
  GameObject* Selected = nullptr;
  int DressIndex = 0;
  eState State = eState::UNSELECTED;
};

}  // namespace lumora
