#pragma once

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

class Text;

// The welcome-back popup: what the game earned while the player was away, taken plain with COLLECT or
// doubled for a rewarded advertisement (the claim). A skipped advertisement leaves it open.
class UIOfflineEarnings final : public UIBaseBonusFullPopup {
 public:
  std::string_view TypeName() const override { return "UIOfflineEarnings"; }

  void SetAmount(float amount);
  // Pays the plain amount (the close callback) and closes.
  void OnClick_Collect();

  Text* TxtAmount = nullptr;
};

}  // namespace lumora
