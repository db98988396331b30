#pragma once

#include "bonus/UIBaseBonusFullPopup.h"

namespace lumora {

class Image;

// The offer after a merge: two more reels of the new level for an advertisement.
class UIExtraRopeOfferAfterMerge final : public UIBaseBonusFullPopup {
 public:
  // args: (multiplier, offered rope level).
  void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) override;
  std::string_view TypeName() const override { return "UIExtraRopeOfferAfterMerge"; }

  Image* ImgFrontImage = nullptr;
  Text* TxtLevel = nullptr;
  Text* TxtGain = nullptr;
  int OfferRopeLevel = 0;
};

}  // namespace lumora
