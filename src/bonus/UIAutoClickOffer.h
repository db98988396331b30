#pragma once

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

class GameObject;

// The auto-click offer: the plain icon for a single tap rate, the x5 icon above it, and texts that follow
// the hold mode.
class UIAutoClickOffer final : public UIBaseBonusFullPopup {
 public:
  void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) override;
  std::string_view TypeName() const override { return "UIAutoClickOffer"; }

  GameObject* Icon = nullptr;
  GameObject* x5Icon = nullptr;
  Text* TxtTitle = nullptr;
  Text* TxtDescription = nullptr;
};

}  // namespace lumora
