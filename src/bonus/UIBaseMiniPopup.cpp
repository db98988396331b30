/*
 * Gives the corner popups their behaviour: the base keeps the callbacks and passes a click on with
 * the popup itself, and the variants add labels and a test for an outdated offer. Those tests read
 * the live state of BonusManager and of the active rope system and change nothing, so they can be
 * asked repeatedly.
 */
#include "bonus/UIBaseMiniPopup.h"

#include <string>

#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Graphics.h"
#include "frame/MainLevelManager.h"
#include "rope/RopeSystemController.h"
#include "ui/RopeLevelText.h"

namespace lumora {
namespace {

// A missing level manager or rope system counts as having no free slot, so the rope offers are
// then reported as outdated.
bool NoFreeSlot() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  return !levels || !levels->ActiveRopeSystem || !levels->ActiveRopeSystem->IsReelAddable();
}

// May be null; the callers test it first, and without a manager a bonus counts as not running.
const BonusManager* Bonus() {
  return BonusManager::Instance;
}

}  // namespace

std::optional<int> UIBaseMiniPopup::IntArg(const PopupArgs& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const int* value = std::get_if<int>(&args[index])) return *value;
  return std::nullopt;
}

void UIBaseMiniPopup::Initialize(Action cbClaim, Action cbDeclined, const PopupArgs&) {
  ClickAction = std::move(cbClaim);
  DeclinedAction = std::move(cbDeclined);
  IsInitialized = true;
}

// A click does not close the popup; the action gets the pointer and can do so through SelfDestroy.
void UIBaseMiniPopup::OnClick() {
  if (ClickAction) ClickAction(this);
}

void UIBaseMiniPopup::SelfDestroy() {
  scene().Destroy(gameObject());
}

bool UIMiniPopupAutoClick::BreakTimeout() {
  return Bonus() && Bonus()->IsAutoClickActive;
}

void UIMiniPopupExtraRopeOffer::Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) {
  UIBaseMiniPopup::Initialize(std::move(cbClaim), std::move(cbDeclined), args);
  const auto level = IntArg(args, 0);
  // The level is optional: without it the callbacks are already in place and the picture and texts
  // keep their template content.
  if (!level) return;
  if (ImgReelLFrontImage) ImgReelLFrontImage->sprite = RopeLevelText::Sprite(*level);
  if (TxtLevel) TxtLevel->text = RopeLevelText::Level(*level);
  if (TxtGain) TxtGain->text = RopeLevelText::Gain(*level);
}

bool UIMiniPopupExtraRopeOffer::BreakTimeout() {
  return NoFreeSlot();
}

bool UIMiniPopupSpecialRope::BreakTimeout() {
  return NoFreeSlot() || (Bonus() && Bonus()->IsAddSpecialRopeActive);
}

void UIMiniPopupX2Money::Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) {
  UIBaseMiniPopup::Initialize(std::move(cbClaim), std::move(cbDeclined), args);
  // The multiplier defaults to 2, giving "X2 MONEY"; the 30 seconds are fixed text and do not
  // follow any argument.
  if (TxtDescription)
    TxtDescription->text = "X" + std::to_string(IntArg(args, 0).value_or(2)) + " MONEY\n30SEC";
}

bool UIMiniPopupX2Money::BreakTimeout() {
  return Bonus() && Bonus()->IsMoneyXActive;
}

void UIMiniPopupX2Speed::Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) {
  UIBaseMiniPopup::Initialize(std::move(cbClaim), std::move(cbDeclined), args);
  if (TxtDescription)
    TxtDescription->text = "X" + std::to_string(IntArg(args, 0).value_or(2)) + " SPEED\n30SEC";
}

bool UIMiniPopupX2Speed::BreakTimeout() {
  return Bonus() && Bonus()->IsSpeedUpActive;
}

}  // namespace lumora
