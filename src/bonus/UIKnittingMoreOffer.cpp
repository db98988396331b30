/*
 * Takes the return-home callback off the front of the popup arguments, passes the remaining one to
 * the base popup and shows the offered rope. The return-home tap runs that callback, then closes
 * the popup.
 */
#include "bonus/UIKnittingMoreOffer.h"

#include <string>

#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"

namespace lumora {

// Whole-number halving drops a remainder: 500 at multiplier 2 gives 750, while 5 gives 5 + 5 / 2 =
// 7.
int UIKnittingMoreOffer::OfferedRope(int offerValue, int multiplier) {
  return offerValue + (offerValue * (multiplier - 1)) / 2;
}

void UIKnittingMoreOffer::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                     const PopupArgs& args) {
  if (!args.empty())
    if (const auto* home = std::get_if<std::function<void()>>(&args[0])) CbReturnHome = *home;
  PopupArgs rest;
  if (args.size() >= 2) rest.push_back(args[1]);
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), rest);
  const int value =
      GameConfigManager::Instance ? GameConfigManager::Instance->KnittingMoreRopeOfferValue : 500;
  const int multiplier = IntArg(rest, 0).value_or(1);
  if (TxtMultiplierValue)
    TxtMultiplierValue->text = "+" + std::to_string(OfferedRope(value, multiplier)) + "m";
}

void UIKnittingMoreOffer::OnClick_ReturnHome() {
  if (Closing()) return;
  if (CbReturnHome) CbReturnHome();
  SelfDestroy();
}

}  // namespace lumora
