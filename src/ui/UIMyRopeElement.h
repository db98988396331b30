/*
 * Holds the widgets and level number of one row, which the owning panel fills in through
 * Initialize before it calls Refresh.
 */
#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;
class Image;
class Text;
class UIMyRopes;

// One rope level on the owned-ropes panel.
class UIMyRopeElement final : public Component {
 public:
  void Initialize(int reelIndex);
  void Refresh(int currentMaxRopeLevel);
  void OnClick();

  bool IsLocked() const;
  bool IsAdShown() const;

  // Set by UIMyRopes::Initialize; closed through this pointer after the reward.
  UIMyRopes* uiMyRopes = nullptr;
  Image* ImgFrontImage = nullptr;
  GameObject* ObjLocked = nullptr;
  GameObject* ObjAd = nullptr;
  Text* TxtPrice = nullptr;
  Text* TxtLevel = nullptr;
  int ReelIndex = 0;
};

}  // namespace lumora
