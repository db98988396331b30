#pragma once

#include <vector>

#include "engine/Component.h"

namespace lumora {

class GameObject;
class UIMyRopeElement;

// The owned-ropes panel: every rope level with its picture, number and earnings. Levels up to the highest
// one on the rotor are unlocked, and a reel of any of them can be had for an advertisement.
class UIMyRopes final : public Component {
 public:
  void Initialize();
  void Show();
  void OnClick_Exit();

  GameObject* MyRopeElementsParent = nullptr;
  std::vector<UIMyRopeElement*> UIMyRopeElements;
};

}  // namespace lumora
