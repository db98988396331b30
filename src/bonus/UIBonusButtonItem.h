#pragma once

#include "engine/Component.h"

namespace lumora {

class Text;
class Transform;

// A button that asks for a bonus, with an idle animation of its icon. `id` numbers the bonuses its own
// way: 0 auto-click, 1 x-money, 2 x-speed, 3 special rope, 4 add slots.
class UIBonusButtonItem final : public Component {
 public:
  enum eBonus { AUTO_CLICK = 0, X_MONEY = 1, X_SPEED = 2, SPECIAL_ROPE = 3, SCALE_SLOT = 4 };
  static constexpr double kIdlePause = 5.0;

  void Start() override;
  void OnClick();
  // Only the add-slots item changes: hidden once the ring has every slot, else the slot count it brings.
  void Refresh();

  Transform* trnIcon = nullptr;
  int id = -1;
  Text* txtMultiplier = nullptr;

 private:
  void BuildIdleAnimation();
};

}  // namespace lumora
