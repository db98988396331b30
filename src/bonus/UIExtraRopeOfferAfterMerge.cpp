/*
 * Shows the reel level on offer with its picture, name and gain per second, then lets the base
 * store the callbacks and fill the shared labels.
 */
#include "bonus/UIExtraRopeOfferAfterMerge.h"

#include "engine/ui/Graphics.h"
#include "ui/RopeLevelText.h"

namespace lumora {

void UIExtraRopeOfferAfterMerge::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                            const PopupArgs& args) {
  // A missing level becomes 0, and the picture and texts are still drawn for it.
  OfferRopeLevel = IntArg(args, 1).value_or(0);
  if (ImgFrontImage) ImgFrontImage->sprite = RopeLevelText::Sprite(OfferRopeLevel);
  if (TxtLevel) TxtLevel->text = RopeLevelText::Level(OfferRopeLevel);
  if (TxtGain) TxtGain->text = RopeLevelText::Gain(OfferRopeLevel) + "/s";
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), args);
}

}  // namespace lumora
