#pragma once

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

class Image;

// The rope offer: one reel of a high rope level for an advertisement.
class UIRopeOffer final : public UIBaseBonusFullPopup {
 public:
  // args: (rope level).
  void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) override;
  std::string_view TypeName() const override { return "UIRopeOffer"; }

  Image* ImgFrontImage = nullptr;
  Text* TxtGain = nullptr;
};

}  // namespace lumora
