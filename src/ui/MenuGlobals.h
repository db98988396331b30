#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class GameObject;
class Text;
class Transform;

// The totals bar that stays on screen in both menus: money and rope.
class MenuGlobals final : public Component {
 public:
  static inline MenuGlobals* Instance = nullptr;

  // Listens to the wallet and to knitting from creation, as Instance is set, so the totals show from
  // the wallet's first reset whatever order the scene builds them in.
  MenuGlobals();
  void OnDestroy() override;

  void Initialize();
  void SetGold(float gold);
  void SetRope(float rope);
  Transform* RopeTextPosition() const;

  Text* txtGold = nullptr;
  Text* txtRope = nullptr;
  GameObject* ObjRope = nullptr;

 private:
  void ShowRopeSpent();

  std::vector<Subscription> listening_;
};

}  // namespace lumora
