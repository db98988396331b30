/*
 * Passes touches and button clicks of the knitting screen to the active KnittingSystem, which in
 * turn sets the price, the sell buttons and the out-of-rope notice here. Its sequence polls
 * IsAnyTouchDown to learn when to stop, so the touch flags steer knitting as much as the direct
 * calls do. Extra rope and multiplied sales are given in callbacks of rewarded adverts, and the
 * multipliers on offer step up through a saved record.
 */
#include "knitting/MenuKnitting.h"

#include <algorithm>
#include <string>

#include "bonus/FactoryPopup.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "frame/TextUtility.h"
#include "knitting/KnittingSystem.h"
#include "knitting/UIKnitItemColor.h"
#include "knitting/UIMyDress.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "persistence/SaveSystem.h"
#include "presentation/CameraManager.h"
#include "presentation/ObjectFlow.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

// Asked for anew at each use, so a reward that arrives late reaches the system active by then, or
// none.
KnittingSystem* Knitting() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveKnittingSystem : nullptr;
}

const GameConfigManager* Config() {
  return GameConfigManager::Instance;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool IsShown(const GameObject* object) {
  return object && object->activeSelf();
}

void SendEvent(std::string_view name) {
  if (EventManager::Instance) EventManager::Instance->Event(name);
}

}  // namespace

void MenuKnitting::OnDestroy() {
  // Cleared only if it still points here, so an old menu going away does not unhook a newer one.
  if (Instance == this) Instance = nullptr;
}

void MenuKnitting::Initialize() {
  SetRopeFinishedState(false, false);
  SetShown(BtnSell3X, false);
  SetShown(BtnShare, false);
  SetShown(ObjMyDress, false);
  UIKnitItemColors.clear();
  if (ColorsParent) ColorsParent->GetComponentsInChildren<UIKnitItemColor>(UIKnitItemColors, true);
  for (size_t i = 0; i < UIKnitItemColors.size(); ++i) UIKnitItemColors[i]->Initialize(static_cast<int>(i));
  if (UIMyDress) UIMyDress->Initialize();
  if (Config() && Config()->KnitOfferaAskPeriod <= 0)
    Log::Error("MenuKnitting: KnitOfferaAskPeriod " + std::to_string(Config()->KnitOfferaAskPeriod) +
               " is not a period; the more-rope offer comes at every chance");
}

void MenuKnitting::Activate() {
  SendEvent(EventManager::Click_Knit);
  const RopeSystemController* map =
      MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
  const int maxLevel = map ? map->GetCurrentMaxRopeLevel() : -1;
  for (UIKnitItemColor* color : UIKnitItemColors) color->Refresh(maxLevel);
  // The inactive sell button is shown just while the garment is unfinished, so it serves as the
  // test that there is something left to knit.
  if (!IsRopeFinishedShown() && IsShown(BtnSellDeactive)) SetHint(true);
  IsActive = true;
  if (UIMyDress) UIMyDress->RefreshItemStates();
}

void MenuKnitting::Deactivate() {
  // Leaving the screen lets the offer come up again on a later visit, even if the last one was not
  // taken.
  IsMoreRopePopupCreated = false;
  IsActive = false;
}

void MenuKnitting::SetSellPrice(float price) {
  sellPrice = price;
  if (TxtSellPrice) TxtSellPrice->text = "$" + TextUtility::MoneyToString(price, "0");
}

void MenuKnitting::SetSellPriceButtonStatus(bool status) {
  if (BtnSell) BtnSell->interactable = status;
  SetShown(BtnSellDeactive, !status);
  SetShown(BtnShare, status);
  if (status) {
    SetHint(false);
    if (Config() && Config()->IsAIEnabled) {
      DataAdsSystem record = SaveSystem::ReadAdsSystem();
      // Each call with a full garment raises the stored multiplier by one up to the cap: a stored
      // 1 offers X2. At the cap the record stays the same and is not written.
      const int next = std::min(record.sellKnit + 1, kMaxOfferMultiplier);
      sellMultiplier = next;
      if (next != record.sellKnit) {
        record.sellKnit = next;
        SaveSystem::SaveAdsSystem(record);
      }
    }
    if (txtSell3X) txtSell3X->text = "X" + std::to_string(sellMultiplier) + " SELL";
    if (txtSell3XPrice)
      txtSell3XPrice->text =
          "$" + TextUtility::MoneyToString(sellPrice * static_cast<float>(sellMultiplier), "0");
  }
  SetShown(BtnSell3X, status);
}

void MenuKnitting::SetRopeFinishedState(bool state, bool IsShowPopup) {
  SetShown(ObjRopeFinished, state);
  SetShown(ObjArrow2Home, state);
  if (!state) return;
  // With a period of 3, an offer is due at counts 0, 3 and 6. The count grows at each report of
  // missing rope, even while an open offer blocks the next.
  const bool offerDue = !IsMoreRopePopupCreated && KnitOfferaAskPeriodCount % OfferPeriod() == 0 &&
                        (IsActive || (Config() && Config()->KnitOfferaAskOnOpen));
  if (offerDue) {
    const int multiplier = NextMoreRopeMultiplier();
    if (IsShowPopup) OpenMoreRopeOffer(multiplier);
  }
  KnitOfferaAskPeriodCount += 1;
  SetHint(false);
}

int MenuKnitting::NextMoreRopeMultiplier() {
  // With the switch off the offer stays at its plain value and the record is not touched.
  if (!Config() || !Config()->IsAIEnabled) return 1;
  DataAdsSystem record = SaveSystem::ReadAdsSystem();
  const int next = std::min(record.addRope + 1, kMaxOfferMultiplier);
  if (next != record.addRope) {
    record.addRope = next;
    SaveSystem::SaveAdsSystem(record);
  }
  return next;
}

void MenuKnitting::OpenMoreRopeOffer(int multiplier) {
  FactoryPopup* popups = FactoryPopup::Instance;
  if (!popups) {
    Log::Error("MenuKnitting: no popup factory for the more-rope offer");
    return;
  }
  // Blocks further offers until the reward arrives or the screen is left.
  IsMoreRopePopupCreated = true;
  popups->KnittingMoreOffer(
      [this, multiplier](UIBaseBonusFullPopup* popup) { TryMoreRope(popup, multiplier); }, [] {},
      [this] { OnClick_Home(); }, multiplier);
}

int MenuKnitting::MoreRopeAmount(int offerValue, int multiplier) {
  // Each step above 1 adds half the value: 500 gives 500, 750 and 1000 for multipliers 1, 2 and 3.
  // The division drops fractions, so 5 at multiplier 2 gives 7.
  return offerValue + (multiplier - 1) * offerValue / 2;
}

void MenuKnitting::TryMoreRope(UIBaseBonusFullPopup* popup, int multiplier) {
  if (!AdvertisingManager::Instance) return;
  // The reward arrives later; the popup may be gone by then.
  std::weak_ptr<void> popupAlive = popup ? popup->Lifetime() : std::weak_ptr<void>();
  AdvertisingManager::Instance->ShowRewarded(
      EventManager::RW_Knit_MoreRope_Popup, [this, popup, popupAlive, multiplier] {
        const int value = Config() ? Config()->KnittingMoreRopeOfferValue : 500;
        if (CoinManager::Instance)
          CoinManager::Instance->AddRope(static_cast<float>(MoreRopeAmount(value, multiplier)));
        SetShown(ObjRopeFinished, false);
        SetShown(ObjArrow2Home, false);
        SetHint(true);
        // Comes after the rope is added, so the system sees the new total and shows the rope piece
        // again.
        if (KnittingSystem* knitting = Knitting()) knitting->Refresh();
        IsMoreRopePopupCreated = false;
        if (popup && !popupAlive.expired()) popup->SelfDestroy();
      });
}

void MenuKnitting::ActivateSellFlow() {
  if (!SellFlow) return;
  SellFlow->Amount = kSellFlowAmount;
  SellFlow->Flow();
}

void MenuKnitting::OnDown_Touch(Vec2 position) {
  // Raised before knitting starts, because the sequence ends as soon as IsAnyTouchDown says no.
  fingersDown_ = true;
  SetHint(false);
  if (KnittingSystem* knitting = Knitting()) knitting->StartKnitting(Vec3(position.x, position.y, 0.0f));
}

void MenuKnitting::OnUp_Touch() {
  // Lowered before the state check: outside the GAME state StopKnitting is skipped, but a running
  // sequence still ends at its next check once no colour button is held.
  fingersDown_ = false;
  if (!GameManager::Instance || GameManager::Instance->GameState != GameManager::eState::GAME) return;
  if (!IsRopeFinishedShown() && !IsGarmentFull()) SetHint(true);
  if (KnittingSystem* knitting = Knitting()) knitting->StopKnitting();
}

void MenuKnitting::OnClick_Sell() {
  SendEvent(EventManager::Click_Knit_Sell);
  if (KnittingSystem* knitting = Knitting()) knitting->Sell(1.0f);
  // The sale has already put a fresh garment in place, so the hint normally returns here unless
  // the rope is out.
  if (!IsRopeFinishedShown() && !IsGarmentFull()) SetHint(true);
}

void MenuKnitting::OnClick_Sell3x() {
  if (!AdvertisingManager::Instance) return;
  AdvertisingManager::Instance->ShowRewarded(EventManager::RW_Knit_Sell, [this] {
    // The multiplier is read when the reward arrives, not when the button is pressed.
    if (KnittingSystem* knitting = Knitting()) knitting->Sell(static_cast<float>(sellMultiplier));
  });
}

void MenuKnitting::OnClick_Undo() {
  if (KnittingSystem* knitting = Knitting()) knitting->Undo();
}

void MenuKnitting::OnClick_Share() {
  SendEvent(EventManager::Click_Knit_Share);
  if (CameraManager::Instance) CameraManager::Instance->ShareKnitting();
}

void MenuKnitting::OnClick_MyDress() {
  SendEvent(EventManager::Click_Knit_Dress);
  if (UIMyDress) UIMyDress->Show();
}

void MenuKnitting::OnClick_Home() {
  if (MainLevelManager::Instance) MainLevelManager::Instance->ToRopeSystem();
}

bool MenuKnitting::IsAnyTouchDown() const {
  if (fingersDown_) return true;
  // A held colour button counts like a touch on the knitting area, so knitting goes on while
  // either is down.
  return std::any_of(UIKnitItemColors.begin(), UIKnitItemColors.end(),
                     [](const UIKnitItemColor* c) { return c->IsTouchDown; });
}

bool MenuKnitting::IsRopeFinishedShown() const {
  return IsShown(ObjRopeFinished);
}

bool MenuKnitting::IsHintShown() const {
  return IsShown(ObjTapNHoldToKnit);
}

void MenuKnitting::SetHint(bool shown) {
  SetShown(ObjTapNHoldToKnit, shown);
}

bool MenuKnitting::IsGarmentFull() const {
  const KnittingSystem* knitting = Knitting();
  // Without an active system there is no garment, which counts as not full.
  return knitting && knitting->IsFull();
}

int MenuKnitting::OfferPeriod() const {
  const int period = Config() ? Config()->KnitOfferaAskPeriod : 1;
  // The result is a divisor in SetRopeFinishedState, so it must not be 0; 1 makes every count due.
  return period > 0 ? period : 1;
}

}  // namespace lumora
