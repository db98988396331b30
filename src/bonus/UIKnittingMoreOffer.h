#pragma once

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

// The knitting-more offer: more rope for the garment on the needles, or a way back to the rope map.
class UIKnittingMoreOffer final : public UIBaseBonusFullPopup {
 public:
  // args: (return-home callback, multiplier).
  void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) override;
  void OnClick_ReturnHome();
  std::string_view TypeName() const override { return "UIKnittingMoreOffer"; }

  // The offered rope: v + v * (multiplier - 1) / 2 in whole metres.
  static int OfferedRope(int offerValue, int multiplier);

  std::function<void()> CbReturnHome;
};

}  // namespace lumora
