#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;
class Image;

// One colour button of the knitting screen: knits with its rope level while held.
class UIKnitItemColor final : public Component {
 public:
  void Initialize(int reelIndex);
  void Refresh(int currentMaxRopeLevel);
  void OnTouchDown();
  void OnTouchUp();
  bool IsLocked() const;

  GameObject* Locked = nullptr;
  Image* imgSource = nullptr;
  bool IsTouchDown = false;
  int ReelIndex = 0;
};

}  // namespace lumora
