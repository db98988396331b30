#pragma once

#include <vector>

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

class GameObject;
class Image;

// The knitting offer: two or three locked garments for an advertisement, shown from the knitting menu's
// locked list.
class UIKnittingOffer final : public UIBaseBonusFullPopup {
 public:
  // args: (number of garments).
  void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) override;
  std::string_view TypeName() const override { return "UIKnittingOffer"; }

  std::vector<Image*> imgSet2;
  std::vector<Image*> imgSet3;
  GameObject* objSet2 = nullptr;
  GameObject* objSet3 = nullptr;
};

}  // namespace lumora
