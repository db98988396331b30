/*
 * Fills the bonus keys of the driver's state object from the live managers, the saved
 * advertisement record and the preferences. AddBonusState builds a part only when its key is
 * wanted. Managers may be absent, so the readers fall back: null for the bonuses, zero for the
 * sell multiplier and the rank, the saved timer for the gift. The gift and sell5x parts go through
 * ReadGiftState and ReadSell5xShown, so any other caller of those two gets the same reading.
 */
#include "driver/BonusState.h"

#include <cmath>
#include <string>

#include "bonus/BonusManager.h"
#include "bonus/UIGiftButton.h"
#include "driver/StateReadings.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UIInput.h"
#include "meta/RankingManager.h"
#include "persistence/FileSystemHelper.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "ui/MenuGame.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using Timed = BonusManager::eTimed;

constexpr std::string_view kGiftButton = "UIGiftButton.OnTapButton";

// The multiplier is reported as 0 while the bonus is not running, whatever TimedMultiplier would
// answer then. Whether it can be shown is passed in because the manager keeps a separate flag for
// each kind.
Json TimedBonus(const BonusManager& bonus, Timed kind, bool canShow) {
  return Json{{"canShow", canShow},
              {"active", bonus.IsTimedActive(kind)},
              {"multiplier", bonus.IsTimedActive(kind) ? bonus.TimedMultiplier(kind) : 0},
              {"secondsLeft", bonus.TimedSecondsLeft(kind)}};
}

// The cool-down of the slots is rounded up: 0.2 seconds left reads as 1, and 0 appears only when
// no time is left.
Json Bonuses() {
  const BonusManager* bonus = BonusManager::Instance;
  // Null tells "no manager yet" apart from "all bonuses idle".
  if (!bonus) return nullptr;
  Json list = Json::object();
  list["autoClick"] = TimedBonus(*bonus, Timed::AUTO_CLICK, bonus->IsAutoClickCanShow);
  list["xMoney"] = TimedBonus(*bonus, Timed::X_MONEY, bonus->IsMoney2xCanShow);
  list["xSpeed"] = TimedBonus(*bonus, Timed::X_SPEED, bonus->IsSpeedUpCanShow);
  list["specialRope"] = TimedBonus(*bonus, Timed::SPECIAL_ROPE, bonus->IsAddSpecialRopeCanShow);
  // Add slots has no countdown of its own: "active" is the cool-down of its button.
  list["addSlots"] = Json{{"canShow", bonus->IsScaleSlotCanShow},
                          {"active", bonus->IsScaleSlotCoolingDown()},
                          {"multiplier", BonusManager::kScaleSlots},
                          {"secondsLeft", static_cast<int>(std::ceil(bonus->ScaleSlotCoolDownLeft()))}};
  return list;
}

// Read without the game's repair: a state query must not set a damaged file aside.
DataAdsSystem StoredAds() {
  const std::string text = FileSystemHelper::Peek(SaveSystem::kAdsFile, nullptr);
  // No text and text that does not parse both end in a default record, so the offer has its four
  // keys in either case; the parse error is dropped.
  if (text.empty()) return DataAdsSystem();
  std::string error;
  return AdsSystemFromJson(text, &error).value_or(DataAdsSystem());
}

Json Offer() {
  const DataAdsSystem record = StoredAds();
  return Json{{"popup", record.popup},
              {"popupOffer", record.popupOffer},
              {"isTakenPopupOffer", record.isTakenPopupOffer},
              {"takenPopupOfferCounter", record.takenPopupOfferCounter}};
}

Json Sell5x() {
  const MenuGame* menu = MenuGame::Instance;
  const BonusManager* bonus = BonusManager::Instance;
  // The fill reads as 0 when either the menu or its front image is missing.
  const float fill = menu && menu->Sell5XButtonFrontFill ? menu->Sell5XButtonFrontFill->fillAmount : 0.0f;
  return Json{{"shown", ReadSell5xShown()},
              {"multiplier", bonus ? bonus->X5SellCurrentMultiplier : 0},
              {"fill", fill}};
}

// Through the name table: the gift's own button, then up to the gift component that owns it.
UIGiftButton* FindGift(Scene& scene) {
  Button* button = UIInput::FindButton(scene, kGiftButton);
  // The walk starts at the button's own object, so a gift component on the button itself is found
  // too. Without a button the loop does not run and the answer is null.
  for (GameObject* o = button ? &button->gameObject() : nullptr; o; o = o->parent())
    if (auto* gift = o->GetComponent<UIGiftButton>()) return gift;
  return nullptr;
}

Json Gift(Scene& scene) {
  const UIGiftButton* gift = FindGift(scene);
  // With no gift in the scene the timer comes from the preferences, while the state reads as never
  // started.
  return Json{{"state", std::string(ReadGiftState(scene))},
              {"timer", gift ? gift->timer : PrefUtility::GetGiftTimer()},
              {"gifts", PrefUtility::GetGift()}};
}

}  // namespace

std::string_view ReadGiftState(Scene& scene) {
  const UIGiftButton* gift = FindGift(scene);
  return UIGiftButton::StateName(gift ? gift->State() : UIGiftButton::eState::NEVER_STARTED);
}

bool ReadSell5xShown() {
  const MenuGame* menu = MenuGame::Instance;
  return menu && menu->GetSell5xButtonVisibility();
}

void AddBonusState(Json& state, Scene& scene, const StateKeys& want) {
  if (want("bonuses")) state["bonuses"] = Bonuses();
  if (want("offer")) state["offer"] = Offer();
  if (want("sell5x")) state["sell5x"] = Sell5x();
  if (want("gift")) state["gift"] = Gift(scene);
  const RankingManager* ranking = RankingManager::Instance;
  // A rank of 0 stands for no ranking manager; the key is written all the same.
  if (want("rank")) state["rank"] = ranking ? ranking->GetPlayerRank(RankingManager::PlayerRope()) : 0;
}

}  // namespace lumora
