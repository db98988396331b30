/*
 * Keeps the rope game's on-screen controls in step with the game. Events from other systems arrive
 * through the subscriptions made in Listen; many lead to RefreshUpgrades, which reads money,
 * levels and map state afresh and sets the buttons from them, while others change a single
 * element. In the other direction, presses go to the managers, and touches and ordinary sales go
 * to the touch observer. IsTouchDown and the two touch times link the touch handlers to the
 * speed-up hint, which a sequence started in OnEnable checks about once a second.
 */
#include "ui/MenuGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bonus/BonusManager.h"
#include "bonus/OfflineEarnings.h"
#include "bonus/UIBonusButtonItem.h"
#include "bonus/UIBonusStateItem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "frame/TextUtility.h"
#include "knitting/KnittingSystem.h"
#include "meta/RankingManager.h"
#include "meta/TutorialManager.h"
#include "meta/UIRankings.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/ObjectFlow.h"
#include "rope/OutputReelController.h"
#include "rope/RopeSystemController.h"
#include "ui/UIMyRopes.h"
#include "ui/UIUpgradeItem.h"
#include "upgrades/MapChainRule.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

constexpr double kSpeedUpHintIdleSeconds = 8.0;
constexpr float kKnitBadgeMinimumRope = 50.0f;
constexpr float kSell5xPulseScale = 1.3f;
// One way only; the pulse goes out and back, so it lasts twice this.
constexpr float kSell5xPulseSeconds = 0.2f;
// Bonus indices of the HUD's bonus lists.
constexpr int kBonusMoney = 0;
constexpr int kBonusAutoClick = 1;
constexpr int kBonusSpeed = 3;
constexpr int kBonusSpecialRope = 4;
constexpr int kBonusAddSlot = 5;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const GameObject* object) {
  return object && object->activeSelf();
}

// Guards the handlers that act on the running game; without a GameManager they do nothing.
bool InGame() {
  return GameManager::Instance && GameManager::Instance->GameState == GameManager::eState::GAME;
}

RopeSystemController* ActiveMap() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
}

// Chooses between hold and tap, in wording and in how idle time is measured; tap applies when
// there is no configuration.
bool HoldMode() {
  return GameConfigManager::Instance && GameConfigManager::Instance->IsHoldEnable;
}

void Tapped(std::string_view activity) {
  if (EventManager::Instance)
    EventManager::Instance->QuilloEvent("button_tapped", ParameterBag().Set("activity_name", activity));
}

// Ready when the money covers the price, else offered for an advertisement where allowed, else locked.
UIUpgradeItem::eStatus ByMoney(float money, float price, bool adOffered) {
  // Money equal to the price is enough, and enough money wins over an advertisement. With 80
  // against a price of 100 the result depends on adOffered alone.
  if (money >= price) return UIUpgradeItem::eStatus::READY;
  return adOffered ? UIUpgradeItem::eStatus::LOCKED_AD_ENABLED : UIUpgradeItem::eStatus::LOCKED;
}

void Apply(UIUpgradeItem* item, UIUpgradeItem::eStatus status, float price) {
  if (!item) return;
  item->SetStatus(status);
  item->SetPrice(price);
}

// Zero stands for no active knitting system; callers must not divide by it.
int CurrentKnitItemSize() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  return levels && levels->ActiveKnittingSystem ? levels->ActiveKnittingSystem->GetItemSize() : 0;
}

}  // namespace

// Subscribing here rather than in Initialize means events sent before start-up are heard too.
MenuGame::MenuGame() {
  Instance = this;
  Listen();
}

// Each subscription is kept in listening_ because the callbacks capture this; OnDestroy drops them
// together. Events with a reference parameter are questions, and the listener writes its answer
// into it.
void MenuGame::Listen() {
  auto refresh = [this] { RefreshUpgrades(); };
  auto listen = [this](Subscription subscription) { listening_.push_back(std::move(subscription)); };
  listening_.reserve(24);
  // The observer handed over here is the way touches and sell presses reach the rope system.
  listen(RopeSystemController::onStarted.Subscribe(
      [this](IMenuGameTouchObserver* observer) { SetTouchObserver(observer); }));
  listen(RopeSystemController::onMergeAvailable.Subscribe(refresh));
  listen(RopeSystemController::onMoneyAdded.Subscribe(refresh));
  listen(RopeSystemController::onRollsSold.Subscribe([this](int rollCount, Vec3 screenPosition) {
    SellBtnFlow(rollCount, screenPosition);
    RefreshUpgrades();
  }));
  listen(RopeSystemController::onRollsSellable.Subscribe([this](bool state) { SetBtnFlowState(state); }));
  // Combined with the value already there, so a yes from another listener is kept.
  listen(
      RopeSystemController::onTouchHeldAsked.Subscribe([this](bool& held) { held = held || IsTouchDown; }));
  listen(OutputReelController::onRollsValueChanged.Subscribe(
      [this](float price) { SetSell5XPriceText(price); }));
  listen(UpgradeManager::onUpgraded.Subscribe(refresh));
  listen(KnittingSystem::onGarmentSold.Subscribe(refresh));
  listen(OfflineEarnings::onPaid.Subscribe(refresh));
  listen(RankingManager::onPlayerRank.Subscribe([this](int rank) { SetPlayerRank(rank); }));
  listen(TutorialManager::onArrow.Subscribe([this](TutorialManager::eArrow arrow, bool shown) {
    SetShown(arrow == TutorialManager::eArrow::MERGE ? ObjTutorialArrowMerge : ObjTutorialArrowAddRope,
             shown);
  }));
  listen(TutorialManager::onSpeedUpHint.Subscribe([this](bool shown) { SetTapToSpeedUpVisibility(shown); }));
  listen(TutorialManager::onSellButton.Subscribe(
      [this](bool state, bool showArrow) { SetBtnFlowVisibility(state, showArrow); }));
  listen(BonusManager::onBonusButtonsChanged.Subscribe([this] { RefreshBonusUI(); }));
  listen(BonusManager::onReelsChanged.Subscribe(refresh));
  listen(BonusManager::onAutoClick.Subscribe(
      [this](bool active, int multiplier) { SetAutoClickUI(active, multiplier); }));
  // The countdown takes the place of the offer button.
  listen(BonusManager::onBonusStarted.Subscribe([this](int index, int seconds) {
    if (UIBonusStateItem* item = GetUIBonusStateItem(index)) {
      item->SetText(std::to_string(seconds));
      item->gameObject().SetActive(true);
    }
    SetShown(GetUIBonusButton(index), false);
  }));
  listen(BonusManager::onBonusSecondsLeft.Subscribe([this](int index, int seconds) {
    if (UIBonusStateItem* item = GetUIBonusStateItem(index)) item->SetText(std::to_string(seconds));
  }));
  // Only the countdown goes away here; the offer button comes back through RefreshBonusUI, if the
  // bonus may be shown again.
  listen(BonusManager::onBonusEnded.Subscribe([this](int index) {
    if (UIBonusStateItem* item = GetUIBonusStateItem(index)) item->gameObject().SetActive(false);
  }));
  listen(BonusManager::onSell5xMultiplier.Subscribe(
      [this](int multiplier) { SetSell5xButtonText(multiplier); }));
  listen(BonusManager::onSell5xFill.Subscribe([this](float fill) { SetSell5xFill(fill); }));
  listen(BonusManager::onSell5xColor.Subscribe([this](Color color) { SetSell5xColor(color); }));
  listen(BonusManager::onSell5xShown.Subscribe([this](bool shown) { SetSell5xButtonVisibility(shown); }));
  // Unlike the held-touch question, this overwrites whatever answer was there.
  listen(BonusManager::onSell5xShownAsked.Subscribe(
      [this](bool& shown) { shown = GetSell5xButtonVisibility(); }));
  listen(BonusManager::onPanelOpenAsked.Subscribe(
      [this](bool& open) { open = open || (ObjSettings && ObjSettings->activeInHierarchy()); }));
}

// Runs each time the menu is enabled, since the previous sequence ended when it was disabled.
void MenuGame::OnEnable() {
  StartSequence(ISpeedUpHint());
}

void MenuGame::OnDisable() {
  // The hint sequence ends with the component; a finger held while the menu went away is not held.
  IsTouchDown = false;
}

void MenuGame::OnDestroy() {
  // Cleared only if it still points here, so a menu created in the meantime keeps its place.
  if (Instance == this) Instance = nullptr;
  listening_.clear();
}

void MenuGame::OnApplicationPause() {
  // The release may not be delivered while the game is away, and the finger would then count as
  // held on return.
  IsTouchDown = false;
  // The rolls wound since the map's file was last written are stored as the game leaves the screen.
  if (MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem)
    MainLevelManager::Instance->ActiveRopeSystem->SaveRollsIfChanged();
  if (OfflineEarnings::Instance) OfflineEarnings::Instance->OnLeave();
}

void MenuGame::OnApplicationResume() {
  if (OfflineEarnings::Instance) OfflineEarnings::Instance->OnReturn();
}

// Puts the controls in their starting state, mostly hidden; later events and RefreshUpgrades bring
// back what applies. It does not refresh prices or map buttons itself.
void MenuGame::Initialize() {
  SetShown(ObjSettings, false);
  SetShown(ObjSell5XButton, false);
  SetShown(ObjTutorialArrowAddRope, false);
  SetShown(ObjTutorialArrowMerge, false);
  SetShown(ObjTutorialArrowSell, false);
  SetShown(ObjTapToSpeedUp, false);
  SetShown(ObjHoldToSpeedUp, false);
  SetShown(ObjBonusAutoClick, false);
  SetShown(ObjBonusX5AutoClick, false);
  SetShown(ObjKnitBtnArrow, false);
  SetShown(ObjBtnKnittingNotify, false);
  if (TxtAutoClick) SetShown(&TxtAutoClick->gameObject(), false);

  if (UIMyRopesPanel) UIMyRopesPanel->Initialize();
  if (ObjRanking) ObjRanking->Initialize();
  for (UIBonusStateItem* item : UIBonusStateItems)
    if (item) SetShown(&item->gameObject(), false);

  const GameConfigManager* config = GameConfigManager::Instance;
  // A first setting only: RefreshOtherButtons also asks for the add level or a later map.
  SetShown(ObjBtnKnitting, config && config->IsKnitEnabled);
  if (TxtAutoClick) TxtAutoClick->text = HoldMode() ? "AUTO HOLD" : "AUTO CLICK";
}

// Safe to call as often as needed, since it recomputes everything from current state and keeps
// nothing between calls. The first two calls make their own checks; without a configuration the
// upgrade and map buttons stay as they were.
void MenuGame::RefreshUpgrades() {
  RefreshOtherButtons();
  RefreshBonusUI();
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return;
  const float money = PrefUtility::GetMoney();
  RefreshMapButtons(*config);

  const RopeSystemController* map = ActiveMap();
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  using S = UIUpgradeItem::eStatus;

  const float addPrice = config->GetAddRopePrice(PrefUtility::GetAddLevel());
  const bool addOffered =
      config->IsFreeRopeAddUpgradeReadyToEnable() && upgrades && upgrades->IsAddRopeFreeAvailable;
  const bool addable = map && map->IsReelAddable();
  // With no room for another reel, or no active map, the button shows MAX whatever the money.
  Apply(UpgradeButton(0), addable ? ByMoney(money, addPrice, addOffered) : S::MAX, addPrice);

  const float mergePrice = config->GetMergePrice(PrefUtility::GetMergeLevel());
  const bool mergeOffered =
      config->IsFreeMergeUpgradeReadyToEnable() && upgrades && upgrades->IsMergeFreeAvailable;
  const bool mergeable = map && map->IsMergable();
  // With nothing to merge the button is plainly locked, even when the money would do or an
  // advertisement is on offer.
  Apply(UpgradeButton(1), mergeable ? ByMoney(money, mergePrice, mergeOffered) : S::LOCKED, mergePrice);

  const float incomePrice = config->GetIncomePrice(PrefUtility::GetIncomeLevel());
  const bool incomeOffered =
      config->IsFreeIncomeUpgradeReadyToEnable() && upgrades && upgrades->IsIncomeUpgradeFreeAvailable;
  // Income depends on money and the advertisement offer only; no map state can block it.
  Apply(UpgradeButton(2), ByMoney(money, incomePrice, incomeOffered), incomePrice);
}

// Positions are 0 for adding a rope, 1 for merging and 2 for income. A short list gives null,
// which Apply ignores.
UIUpgradeItem* MenuGame::UpgradeButton(size_t index) const {
  return index < UpgradeButtons.size() ? UpgradeButtons[index] : nullptr;
}

// Gathers the settings so that MapChainRule can be asked without reaching for the managers.
// Without a level manager it counts one map.
MapChainRule::Terms MenuGame::MapTerms(const GameConfigManager& config) {
  MapChainRule::Terms terms;
  terms.chain = config.MapChainEnabled;
  terms.baseLimit = config.NewMapRopeLimit;
  terms.growth = config.MapRopeLimitGrowth;
  terms.mapCount = MainLevelManager::Instance ? MainLevelManager::Instance->RopeSystemCount() : 1;
  return terms;
}

// Prefers the running total in CoinManager to the stored one. Map 0 has no arrival mark, so its
// starting point is zero.
float MenuGame::NewMapProgress(const MapChainRule::Terms& terms, int mapIndex) const {
  const float collected =
      CoinManager::Instance ? CoinManager::Instance->TotalRope : PrefUtility::GetTotalRope();
  const float arrival = mapIndex > 0 ? PrefUtility::GetMapArrivalRope(mapIndex) : 0.0f;
  return MapChainRule::Progress(terms, mapIndex, collected, arrival);
}

// Sets one of three pictures: nothing on offer, the way on still filling, or the way on open. Each
// branch sets the parts it depends on, because the earlier call may have left another picture.
void MenuGame::RefreshMapButtons(const GameConfigManager& config) {
  const int mapLevel = PrefUtility::GetMapLevel();
  const int index = PrefUtility::ActiveMapIndex();
  const MapChainRule::Terms terms = MapTerms(config);
  const bool ready = config.IsNewMapButtonReadyToShow();
  // Before the button is due and with no later map reached, there is nowhere to go in either
  // direction.
  if (!ready && mapLevel <= 0) {
    SetShown(ObjNewMapStatus, false);
    SetShown(BtnNewMap, false);
    SetShown(BtnPreviousMap, false);
    return;
  }
  SetShown(BtnPreviousMap, index > 0);
  // Past map 0 only a chain leads on, once this map's add level shows the button or a later map was
  // reached.
  const bool leadsOn = MapChainRule::LeadsOn(terms, index) && (index == 0 || ready || mapLevel > index);
  // Two buttons show only when there is a map on both sides; otherwise the one left returns to the
  // shared place.
  SetMapButtonsSideBySide(leadsOn && index > 0);
  if (!leadsOn) {
    SetShown(ObjNewMapStatus, false);
    SetShown(BtnNewMap, false);
    return;
  }
  SetShown(BtnNewMap, true);
  const float p = NewMapProgress(terms, index);
  // The sign comes first, so a progress of 0.425 reads %42.5.
  if (TxtNewMapFill) TxtNewMapFill->text = "%" + TextUtility::FormatPattern(p * 100.0, "0.0");
  // Having reached the next map before also opens the way, so a player who went back can move on
  // again whatever the progress.
  if (p >= 1.0f || mapLevel >= index + 1) {
    SetShown(ObjNewMapStatus, false);
    if (TxtNewMapPrice) SetShown(&TxtNewMapPrice->gameObject(), false);
    // OnClick_NextMap refuses while this object is shown, so hiding it is what makes the button
    // work.
    SetShown(BtnNewMapDeactivate, false);
    SetShown(BtnNewMapBuyable, false);
    SetShown(BtnNewMapBuyed, true);
    return;
  }
  SetShown(ObjNewMapStatus, true);
  if (ImgNewMapFill) ImgNewMapFill->fillAmount = p;
  // More than a picture: it also blocks the press in OnClick_NextMap.
  SetShown(BtnNewMapDeactivate, true);
  SetShown(BtnNewMapBuyable, false);
  SetShown(BtnNewMapBuyed, false);
}

void MenuGame::SetMapButtonsSideBySide(bool sideBySide) {
  // The two map buttons share one place; when a chain shows both, they stand apart.
  const float shift = sideBySide ? kMapButtonShift : 0.0f;
  auto place = [](GameObject* object, float x) {
    // Only x changes, so the height set in the scene is kept.
    if (auto* rect = object ? object->GetComponent<RectTransform>() : nullptr) rect->anchoredPosition.x = x;
  };
  place(BtnNewMap, shift);
  place(ObjNewMapStatus, shift);
  place(BtnPreviousMap, -shift);
}

void MenuGame::RefreshOtherButtons() {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return;
  const int addLevel = PrefUtility::GetAddLevel();
  // Having reached another map keeps the ropes and knitting buttons even when the add level is
  // below their threshold; ranking goes by add level alone.
  const bool otherMapReached = PrefUtility::GetMapLevel() > 0;
  SetShown(ObjBtnRanking, addLevel >= config->RankingEnableLevel);
  SetShown(MyRopesButton, addLevel >= config->MyRopesButtonShowLevel || otherMapReached);

  if (addLevel >= config->KnitButtonShowLevel || otherMapReached) {
    SetShown(ObjKnitBtnArrow, !PrefUtility::GetIsKnitTutorialDone());
    SetShown(ObjBtnKnitting, config->IsKnitEnabled);
  } else {
    SetShown(ObjBtnKnitting, false);
  }
  // Has to come last, because the badge looks at whether the knitting button is shown.
  RefreshKnitBadge();
}

void MenuGame::RefreshKnitBadge() {
  const float rope = CoinManager::Instance ? CoinManager::Instance->Rope : 0.0f;
  const bool knitting = MainLevelManager::Instance && MainLevelManager::Instance->ActiveKnittingSystem;
  // The comparison is negated so that a NaN amount hides the badge as well; exactly 50 is not
  // enough either.
  if (!Shown(ObjBtnKnitting) || !(rope > kKnitBadgeMinimumRope) || !knitting) {
    SetShown(ObjBtnKnittingNotify, false);
    return;
  }
  const int size = CurrentKnitItemSize();
  // The number of whole items the rope would cover: 120 rope at size 50 gives 2, and at size 200
  // gives 0, which hides the badge. The limit comes before the cast because a float beyond the int
  // range cannot be converted. An unknown size counts as 1.
  const int count = size > 0 ? static_cast<int>(std::min(rope / static_cast<float>(size), 1e9f)) : 1;
  if (TxtBtnKnitNotify) TxtBtnKnitNotify->text = std::to_string(count);
  SetShown(ObjBtnKnittingNotify, count > 0);
}

// An offer is shown while its bonus may be shown and is not already running.
void MenuGame::RefreshBonusUI() {
  const BonusManager* bonus = BonusManager::Instance;
  if (!bonus) return;
  const RopeSystemController* map = ActiveMap();
  SetShown(GetUIBonusButton(kBonusMoney), bonus->IsMoney2xCanShow && !bonus->IsMoneyXActive);
  SetShown(GetUIBonusButton(kBonusAutoClick), bonus->IsAutoClickCanShow && !bonus->IsAutoClickActive);
  SetShown(GetUIBonusButton(kBonusSpeed), bonus->IsSpeedUpCanShow && !bonus->IsSpeedUpActive);
  // The special rope also needs room for a reel on the active map, so this button depends on the
  // map as well as on the bonus.
  SetShown(GetUIBonusButton(kBonusSpecialRope),
           bonus->IsAddSpecialRopeCanShow && !bonus->IsAddSpecialRopeActive && map && map->IsReelAddable());
  SetShown(GetUIBonusButton(kBonusAddSlot), bonus->IsScaleSlotCanShow);
  if (bonus->IsScaleSlotCanShow && AddSlotBonus) AddSlotBonus->Refresh();
}

void MenuGame::SellBtnFlow(int rollCount, Vec3 screenPosition) {
  // The flow follows the sale within limits: 0 rolls give 5, 3 give 18, and 5 or more give 30.
  const int money = std::clamp(6 * rollCount, 5, 30);
  const bool knitting = GameConfigManager::Instance && GameConfigManager::Instance->IsKnitEnabled;
  // With knitting on, the money and rope flows start on opposite sides of the sale point, by a
  // share of the canvas height that holds across screen sizes. With it off, money starts at the
  // point itself and no rope flows.
  const float shift = knitting ? kFlowShift * Canvas::CanvasRect().height : 0.0f;
  if (SellMoneyFlow) {
    SellMoneyFlow->transform().setPosition(screenPosition + Vec3(0.0f, shift, 0.0f));
    SellMoneyFlow->Amount = money;
    SellMoneyFlow->Flow();
  }
  if (!knitting || !SellRopeFlow) return;
  SellRopeFlow->transform().setPosition(screenPosition - Vec3(0.0f, shift, 0.0f));
  // Smaller than the money flow: 1 roll gives 5, 3 give 12, and 5 or more give 20.
  SellRopeFlow->Amount = std::clamp(4 * rollCount, 5, 20);
  SellRopeFlow->Flow();
}

// At most one of the two hints shows, and hiding sets both off whichever mode is on.
void MenuGame::SetTapToSpeedUpVisibility(bool visible) {
  const bool hold = HoldMode();
  SetShown(ObjHoldToSpeedUp, visible && hold);
  SetShown(ObjTapToSpeedUp, visible && !hold);
}

// The arrow does not depend on the button's state, so the caller decides both.
void MenuGame::SetBtnFlowVisibility(bool state, bool showArrow) {
  SetShown(ObjSellButton, state);
  SetShown(ObjTutorialArrowSell, showArrow);
}

void MenuGame::SetBtnFlowState(bool state) {
  // Inverted because this is the cover for a button that cannot sell yet; the button itself stays
  // as it is.
  SetShown(ObjSellButtonDeactive, !state);
}

void MenuGame::SetSell5xButtonVisibility(bool visible) {
  SetShown(ObjSell5XButton, visible);
}

bool MenuGame::GetSell5xButtonVisibility() const {
  return Shown(ObjSell5XButton);
}

// Clamping alone would let NaN through, so a fill that is not finite becomes empty.
void MenuGame::SetSell5xFill(float fill) {
  if (Sell5XButtonFrontFill)
    Sell5XButtonFrontFill->fillAmount = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
}

void MenuGame::SetSell5xColor(Color color) {
  if (Sell5XButtonFrontFill) Sell5XButtonFrontFill->color = color;
}

// Price and multiplier arrive in separate events and are both remembered, so either one can redraw
// the product: 120 at a multiplier of 5 is shown as 600.
void MenuGame::ShowSell5xPrice() {
  if (Sell5XButtonPrice)
    Sell5XButtonPrice->text =
        "$" + TextUtility::MoneyToString(sell5Xprice * static_cast<float>(sell5XMultiplier), "0");
}

void MenuGame::SetSell5xButtonText(int multiplier) {
  sell5XMultiplier = multiplier;
  // Done before the caption check, so the price stays right even if there is no caption.
  ShowSell5xPrice();
  if (!Sell5XButtonText) return;
  Sell5XButtonText->text = "X" + std::to_string(multiplier) + " SELL";
  PulseSell5xCaption();
}

// The caller must have checked Sell5XButtonText, which is used here without a test.
void MenuGame::PulseSell5xCaption() {
  Transform& caption = Sell5XButtonText->transform();
  // A new multiplier restarts the pulse from rest rather than stacking on the one still running.
  Tweens::Kill(caption);
  // Without this, a pulse stopped at 1.2 would take 1.2 as its rest size and swing back to it.
  caption.setLocalScale(Vec3(1.0f));
  // Two yoyo loops mean once up to 1.3 and once back to 1, 0.4 seconds in all.
  Tweens::Scale(caption, Vec3(kSell5xPulseScale), kSell5xPulseSeconds)
      .SetLoops(2, LoopType::Yoyo)
      .SetEase(Ease::InFlash);
}

void MenuGame::SetSell5XPriceText(float price) {
  sell5Xprice = price;
  ShowSell5xPrice();
}

// A multiplier below 2 shows the plain picture, 2 or more the X5 one, and an inactive bonus hides
// both.
void MenuGame::SetAutoClickUI(bool active, int multiplier) {
  SetShown(ObjBonusAutoClick, active && multiplier < 2);
  SetShown(ObjBonusX5AutoClick, active && multiplier >= 2);
  if (TxtAutoClick) SetShown(&TxtAutoClick->gameObject(), active);
}

void MenuGame::SetPlayerRank(int rank) {
  if (TxtRank) TxtRank->text = "#" + std::to_string(rank);
}

// Gives null for an index outside the list, and an entry may itself be null, so callers test the
// result.
UIBonusStateItem* MenuGame::GetUIBonusStateItem(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= UIBonusStateItems.size()) return nullptr;
  return UIBonusStateItems[static_cast<size_t>(index)];
}

GameObject* MenuGame::GetUIBonusButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= UIBonusButtons.size()) return nullptr;
  return UIBonusButtons[static_cast<size_t>(index)];
}

// The map buttons act only in the game: a second press during the reload frame changes nothing.
void MenuGame::OnClick_NextMap() {
  // The cover stays on until the next map is open, so a press before that does nothing.
  if (!InGame() || Shown(BtnNewMapDeactivate)) return;
  if (UpgradeManager::Instance) UpgradeManager::Instance->OnNextMap();
}

void MenuGame::OnClick_PreviousMap() {
  if (!InGame()) return;
  if (UpgradeManager::Instance) UpgradeManager::Instance->OnPreviousMap();
}

void MenuGame::OnClick_Sell() {
  if (!InGame()) return;
  // The arrow has done its work once the button is pressed, whether or not an observer is there to
  // sell.
  SetShown(ObjTutorialArrowSell, false);
  if (mTouchObserver) mTouchObserver->OnSell();
}

void MenuGame::OnClick_Sell5X() {
  if (!InGame()) return;
  if (BonusManager::Instance) BonusManager::Instance->On5xSell();
}

// Works in any game state, unlike the sell and map buttons.
void MenuGame::OnClick_MyRopes() {
  Tapped("my_ropes");
  if (UIMyRopesPanel) UIMyRopesPanel->Show();
}

void MenuGame::OnClick_Settings() {
  Tapped("setting");
  SetShown(ObjSettings, true);
}

void MenuGame::OnClick_Knitting() {
  Tapped("knit");
  // Hidden for now only: RefreshOtherButtons shows it again until the knitting tutorial is done.
  SetShown(ObjKnitBtnArrow, false);
  if (MainLevelManager::Instance) MainLevelManager::Instance->ToKnittingSystem();
}

void MenuGame::OnClick_ExitSettings() {
  SetShown(ObjSettings, false);
}

void MenuGame::OnClick_Ranking() {
  // Needs both the panel and the source of the ranks; if either is missing it logs and opens
  // nothing.
  if (!ObjRanking || !RankingManager::Instance) {
    Log::Info("Ranking panel is not in the scene");
    return;
  }
  ObjRanking->Show(RankingManager::Instance->GetRanks());
}

// A touch on the play area also closes the settings. The flag changes after the observer has been
// told, so a held question asked during that call still gets the earlier answer.
void MenuGame::OnDown_Touch(Vec2 position) {
  if (!InGame()) return;
  LastTouchTime = Time::realtimeSinceStartup();
  SetShown(ObjSettings, false);
  if (mTouchObserver) mTouchObserver->OnTouchDown(position);
  IsTouchDown = true;
}

void MenuGame::OnUp_Touch() {
  if (!InGame()) return;
  // Hold mode counts idle time from here, tap mode from the last press.
  LastUpTime = Time::realtimeSinceStartup();
  if (mTouchObserver) mTouchObserver->OnTouchUp();
  IsTouchDown = false;
}

bool MenuGame::SpeedUpHintDue() const {
  const BonusManager* bonus = BonusManager::Instance;
  const RopeSystemController* map = ActiveMap();
  // Auto click makes the hint pointless, and the add-rope arrow should not have to compete with
  // it.
  if (!bonus || bonus->IsAutoClickActive || Shown(ObjTutorialArrowAddRope)) return false;
  // There is nothing to speed up until the map has a rope.
  if (!map || map->RopesCount() < 1) return false;
  const double now = Time::realtimeSinceStartup();
  // In hold mode a finger kept down rules the hint out however long ago it landed. If it lifts at
  // 100 seconds, the hint is not due at 108 but is at 108.5.
  if (HoldMode()) return !IsTouchDown && now - LastUpTime > kSpeedUpHintIdleSeconds;
  return now - LastTouchTime > kSpeedUpHintIdleSeconds;
}

// From the first reel until its pause ends, the guide shows and hides the hint itself.
bool MenuGame::TutorialOwnsHint() {
  const TutorialManager* tutorial = TutorialManager::Instance;
  if (!tutorial || !tutorial->IsTutorialActive) return false;
  using Step = TutorialManager::eStep;
  const Step step = tutorial->Step();
  return step == Step::EARN_10 || step == Step::PAUSE;
}

Sequence MenuGame::ISpeedUpHint() {
  while (!GameManager::Instance || !GameManager::Instance->IsSystemInitialized) co_await NextFrame();
  // Runs until the component is disabled, which ends the sequence.
  while (true) {
    // During those tutorial steps the hint is left untouched, so that two owners do not switch it
    // back and forth.
    if (!TutorialOwnsHint()) {
      const bool due = SpeedUpHintDue();
      SetTapToSpeedUpVisibility(due);
      if (due) co_await NextFrame();
    }
    // Outside the condition on purpose: without a wait on every pass, the loop would spin within
    // one frame while the tutorial owns the hint. It also means the hint can stay about a second
    // after a touch.
    co_await WaitSeconds(1.0);
  }
}

}  // namespace lumora
