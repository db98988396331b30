#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;
class Text;
class Transform;

// The totals bar that stays on screen in both menus: money and rope.
class MenuGlobals final : public Component {
 public:
  static inline MenuGlobals* Instance = nullptr;

  MenuGlobals() { Instance = this; }
  void OnDestroy() override;

  void Initialize();
  void SetGold(float gold);
  void SetRope(float rope);
  Transform* RopeTextPosition() const;

  Text* txtGold = nullptr;
  Text* txtRope = nullptr;
  GameObject* ObjRope = nullptr;
};

}  // namespace lumora
