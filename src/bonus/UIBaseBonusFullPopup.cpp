/*
 * Connects an offer popup to whoever opened it: Initialize keeps the two callbacks and fills the
 * labels, and the button presses are passed on. Closing destroys the popup here, while a claim
 * only calls back, so the receiver has to call SelfDestroy on the popup it is handed.
 */
#include "bonus/UIBaseBonusFullPopup.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Graphics.h"
#include "monetisation/EventManager.h"

namespace lumora {

// Gives nothing when the index is past the end or the entry holds a callback, so callers may pass
// fewer arguments.
std::optional<int> UIBaseBonusFullPopup::IntArg(const PopupArgs& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const int* value = std::get_if<int>(&args[index])) return *value;
  return std::nullopt;
}

// Guards both buttons: a press that arrives once destruction has begun must not run a callback
// again.
bool UIBaseBonusFullPopup::Closing() const {
  return gameObject().IsBeingDestroyed();
}

void UIBaseBonusFullPopup::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                      const PopupArgs& args) {
  ClaimCb = std::move(claimCb);
  CloseCb = std::move(closeCb);
  if (const auto multiplier = IntArg(args, 0); multiplier && *multiplier >= 2 && TxtMultiplierValue)
    TxtMultiplierValue->text = "X" + std::to_string(*multiplier);
  if (const auto seconds = IntArg(args, 1); seconds && TxtTimeValue)
    TxtTimeValue->text = std::to_string(*seconds) + " sec";
  if (EventManager::Instance) EventManager::Instance->Event(EventManager::Popup_Shown);
}

void UIBaseBonusFullPopup::OnClick_Claim() {
  if (Closing()) return;
  if (ClaimCb) {
    ClaimCb(this);
  } else {
    Log::Error("Offer popup " + gameObject().name() + " has no claim action");
  }
}

void UIBaseBonusFullPopup::OnClick_Close() {
  if (Closing()) return;
  if (EventManager::Instance) EventManager::Instance->Event(EventManager::Popup_Closed);
  if (CloseCb) CloseCb();
  SelfDestroy();
}

void UIBaseBonusFullPopup::SelfDestroy() {
  scene().Destroy(gameObject());
}

}  // namespace lumora
