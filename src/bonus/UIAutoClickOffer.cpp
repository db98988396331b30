/*
 * Fills in the auto-click offer: both icons are hidden first, the base stores the callbacks and
 * writes the shared labels, then the multiplier picks the icon and the hold flag the wording.
 */
#include "bonus/UIAutoClickOffer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"

namespace lumora {

void UIAutoClickOffer::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                  const PopupArgs& args) {
  if (Icon) Icon->SetActive(false);
  if (x5Icon) x5Icon->SetActive(false);
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), args);
  const int multiplier = IntArg(args, 0).value_or(1);
  // The icon follows the offer itself, whether or not the template has a multiplier label.
  if (multiplier >= 2) {
    if (TxtMultiplierValue) TxtMultiplierValue->text = "X" + std::to_string(multiplier);
    if (x5Icon) x5Icon->SetActive(true);
  } else {
    // The base leaves the label alone below 2, so the template's text has to be cleared here; a
    // missing multiplier counts as 1 and lands here too.
    if (TxtMultiplierValue) TxtMultiplierValue->text.clear();
    if (Icon) Icon->SetActive(true);
  }
  const bool hold = GameConfigManager::Instance && GameConfigManager::Instance->IsHoldEnable;
  if (TxtTitle) TxtTitle->text = hold ? "AUTO HOLD" : "AUTO CLICK";
  if (TxtDescription) TxtDescription->text = hold ? "AUTO HOLD FOR" : "AUTO CLICK FOR";
}

}  // namespace lumora
