#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;

// The one-time prompt that asks the player to rate the game in the store.
class RateUs final : public Component {
 public:
  void Initialize();
  void OnClick_Rate();
  void OnClick_Close();
  void SelfDestroy();

  GameObject* ObjAndroidPopup = nullptr;
};

}  // namespace lumora
