/*
 * Puts one rope level's picture and gain per second on the popup, falling back to level 0, before
 * the base popup sets itself up.
 */
#include "bonus/UIRopeOffer.h"

#include "engine/ui/Graphics.h"
#include "ui/RopeLevelText.h"

namespace lumora {

void UIRopeOffer::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args) {
  const int level = IntArg(args, 0).value_or(0);
  if (ImgFrontImage) ImgFrontImage->sprite = RopeLevelText::Sprite(level);
  if (TxtGain) TxtGain->text = RopeLevelText::Gain(level) + "/s";
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), args);
}

}  // namespace lumora
