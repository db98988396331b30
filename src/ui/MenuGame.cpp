#include "ui/MenuGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "frame/TextUtility.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/ObjectFlow.h"
#include "rope/RopeSystemController.h"
#include "ui/UIMyRopes.h"
#include "ui/UIUpgradeItem.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

constexpr double kSpeedUpHintIdleSeconds = 8.0;
constexpr float kKnitBadgeMinimumRope = 50.0f;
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

bool InGame() {
  return GameManager::Instance && GameManager::Instance->GameState == GameManager::eState::GAME;
}

RopeSystemController* ActiveMap() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
}

bool HoldMode() {
  return GameConfigManager::Instance && GameConfigManager::Instance->IsHoldEnable;
}

void Tapped(std::string_view activity) {
  if (EventManager::Instance)
    EventManager::Instance->QuilloEvent("button_tapped", ParameterBag().Set("activity_name", activity));
}

// Garment sizes arrive with the knitting system; until then the badge counts one garment.
int CurrentKnitItemSize() {
  return 0;
}

}  // namespace

void MenuGame::OnEnable() {
  StartSequence(ISpeedUpHint());
}

void MenuGame::OnDisable() {
  // The hint sequence ends with the component; a finger held while the menu went away is not held.
  IsTouchDown = false;
}

void MenuGame::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuGame::OnApplicationPause() {
  IsTouchDown = false;
}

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
  // The ranking panel and the bonus countdown badges come with their own components.

  const GameConfigManager* config = GameConfigManager::Instance;
  SetShown(ObjBtnKnitting, config && config->IsKnitEnabled);
  if (TxtAutoClick) TxtAutoClick->text = HoldMode() ? "AUTO HOLD" : "AUTO CLICK";
}

void MenuGame::RefreshUpgrades() {
  RefreshOtherButtons();
  RefreshBonusUI();
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return;
  const float money = PrefUtility::GetMoney();
  RefreshMapButtons(*config);

  RopeSystemController* map = ActiveMap();
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  using S = UIUpgradeItem::eStatus;
  if (UIUpgradeItem* add = UpgradeButton(0)) {
    const float price = config->GetAddRopePrice(PrefUtility::GetAddLevel());
    S status = S::LOCKED;
    if (!map || !map->IsReelAddable()) {
      status = S::MAX;
    } else if (money >= price) {
      status = S::READY;
    } else if (config->IsFreeRopeAddUpgradeReadyToEnable() && upgrades && upgrades->IsAddRopeFreeAvailable) {
      status = S::LOCKED_AD_ENABLED;
    }
    add->SetStatus(status);
    add->SetPrice(price);
  }
  if (UIUpgradeItem* merge = UpgradeButton(1)) {
    const float price = config->GetMergePrice(PrefUtility::GetMergeLevel());
    S status = S::LOCKED;
    if (!map || !map->IsMergable()) {
      status = S::LOCKED;
    } else if (money >= price) {
      status = S::READY;
    } else if (config->IsFreeMergeUpgradeReadyToEnable() && upgrades && upgrades->IsMergeFreeAvailable) {
      status = S::LOCKED_AD_ENABLED;
    }
    merge->SetStatus(status);
    merge->SetPrice(price);
  }
  if (UIUpgradeItem* income = UpgradeButton(2)) {
    const float price = config->GetIncomePrice(PrefUtility::GetIncomeLevel());
    S status = S::LOCKED;
    if (money >= price) {
      status = S::READY;
    } else if (config->IsFreeIncomeUpgradeReadyToEnable() && upgrades && upgrades->IsIncomeUpgradeFreeAvailable) {
      status = S::LOCKED_AD_ENABLED;
    }
    income->SetStatus(status);
    income->SetPrice(price);
  }
}

UIUpgradeItem* MenuGame::UpgradeButton(size_t index) const {
  return index < UpgradeButtons.size() ? UpgradeButtons[index] : nullptr;
}

float MenuGame::NewMapProgress() const {
  const GameConfigManager* config = GameConfigManager::Instance;
  const float limit = config ? config->NewMapRopeLimit : 0.0f;
  const float collected = CoinManager::Instance ? CoinManager::Instance->TotalRope : PrefUtility::GetTotalRope();
  // A limit of nothing is reached at once.
  if (!(limit > 0.0f)) return 1.0f;
  const float p = collected / limit;
  return std::isfinite(p) ? std::max(0.0f, p) : 0.0f;
}

void MenuGame::RefreshMapButtons(const GameConfigManager& config) {
  const int mapLevel = PrefUtility::GetMapLevel();
  if (!config.IsNewMapButtonReadyToShow() && mapLevel <= 0) {
    SetShown(ObjNewMapStatus, false);
    SetShown(BtnNewMap, false);
    SetShown(BtnPreviousMap, false);
    return;
  }
  if (PrefUtility::ActiveMapIndex() > 0) {
    SetShown(ObjNewMapStatus, false);
    SetShown(BtnNewMap, false);
    SetShown(BtnPreviousMap, true);
    return;
  }
  SetShown(BtnPreviousMap, false);
  SetShown(BtnNewMap, true);
  const float p = NewMapProgress();
  if (TxtNewMapFill) TxtNewMapFill->text = "%" + TextUtility::FormatPattern(p * 100.0, "0.0");
  if (p >= 1.0f || mapLevel >= 1) {
    SetShown(ObjNewMapStatus, false);
    if (TxtNewMapPrice) SetShown(&TxtNewMapPrice->gameObject(), false);
    SetShown(BtnNewMapDeactivate, false);
    SetShown(BtnNewMapBuyable, false);
    SetShown(BtnNewMapBuyed, true);
    return;
  }
  SetShown(ObjNewMapStatus, true);
  if (ImgNewMapFill) ImgNewMapFill->fillAmount = p;
  SetShown(BtnNewMapDeactivate, true);
  SetShown(BtnNewMapBuyable, false);
  SetShown(BtnNewMapBuyed, false);
}

void MenuGame::RefreshOtherButtons() {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return;
  const int addLevel = PrefUtility::GetAddLevel();
  const bool otherMapReached = PrefUtility::GetMapLevel() > 0;
  SetShown(ObjBtnRanking, addLevel >= config->RankingEnableLevel);
  SetShown(MyRopesButton, addLevel >= config->MyRopesButtonShowLevel || otherMapReached);

  if (addLevel >= config->KnitButtonShowLevel || otherMapReached) {
    SetShown(ObjKnitBtnArrow, !PrefUtility::GetIsKnitTutorialDone());
    SetShown(ObjBtnKnitting, config->IsKnitEnabled);
  } else {
    SetShown(ObjBtnKnitting, false);
  }
  RefreshKnitBadge();
}

void MenuGame::RefreshKnitBadge() {
  const float rope = CoinManager::Instance ? CoinManager::Instance->Rope : 0.0f;
  const bool knitting = MainLevelManager::Instance && MainLevelManager::Instance->ActiveKnittingSystem;
  if (!Shown(ObjBtnKnitting) || !(rope > kKnitBadgeMinimumRope) || !knitting) {
    SetShown(ObjBtnKnittingNotify, false);
    return;
  }
  const int size = CurrentKnitItemSize();
  const int count = size > 0 ? static_cast<int>(std::min(rope / static_cast<float>(size), 1e9f)) : 1;
  if (TxtBtnKnitNotify) TxtBtnKnitNotify->text = std::to_string(count);
  SetShown(ObjBtnKnittingNotify, count > 0);
}

void MenuGame::RefreshBonusUI() {
  const BonusManager* bonus = BonusManager::Instance;
  if (!bonus) return;
  const RopeSystemController* map = ActiveMap();
  SetShown(GetUIBonusButton(kBonusMoney), bonus->IsMoney2xCanShow && !bonus->IsMoneyXActive);
  SetShown(GetUIBonusButton(kBonusAutoClick), bonus->IsAutoClickCanShow && !bonus->IsAutoClickActive);
  SetShown(GetUIBonusButton(kBonusSpeed), bonus->IsSpeedUpCanShow && !bonus->IsSpeedUpActive);
  SetShown(GetUIBonusButton(kBonusSpecialRope), bonus->IsAddSpecialRopeCanShow &&
                                                    !bonus->IsAddSpecialRopeActive && map && map->IsReelAddable());
  SetShown(GetUIBonusButton(kBonusAddSlot), bonus->IsScaleSlotCanShow);
}

void MenuGame::SellBtnFlow(int rollCount, Vec3 screenPosition) {
  const int money = std::clamp(6 * rollCount, 5, 30);
  const bool knitting = GameConfigManager::Instance && GameConfigManager::Instance->IsKnitEnabled;
  const float shift = knitting ? kFlowShift * Canvas::kReferenceHeight : 0.0f;
  if (SellMoneyFlow) {
    SellMoneyFlow->transform().setPosition(screenPosition + Vec3(0.0f, shift, 0.0f));
    SellMoneyFlow->Amount = money;
    SellMoneyFlow->Flow();
  }
  if (!knitting || !SellRopeFlow) return;
  SellRopeFlow->transform().setPosition(screenPosition - Vec3(0.0f, shift, 0.0f));
  SellRopeFlow->Amount = std::clamp(4 * rollCount, 5, 20);
  SellRopeFlow->Flow();
}

void MenuGame::SetTapToSpeedUpVisibility(bool visible) {
  const bool hold = HoldMode();
  SetShown(ObjHoldToSpeedUp, visible && hold);
  SetShown(ObjTapToSpeedUp, visible && !hold);
}

void MenuGame::SetBtnFlowVisibility(bool state, bool showArrow) {
  SetShown(ObjSellButton, state);
  SetShown(ObjTutorialArrowSell, showArrow);
}

void MenuGame::SetBtnFlowState(bool state) {
  SetShown(ObjSellButtonDeactive, !state);
}

void MenuGame::SetSell5xButtonVisibility(bool visible) {
  SetShown(ObjSell5XButton, visible);
}

bool MenuGame::GetSell5xButtonVisibility() const {
  return Shown(ObjSell5XButton);
}

void MenuGame::SetSell5xFill(float fill) {
  if (Sell5XButtonFrontFill) Sell5XButtonFrontFill->fillAmount = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
}

void MenuGame::SetSell5xColor(Color color) {
  if (Sell5XButtonFrontFill) Sell5XButtonFrontFill->color = color;
}

void MenuGame::ShowSell5xPrice() {
  if (Sell5XButtonPrice)
    Sell5XButtonPrice->text = "$" + TextUtility::MoneyToString(sell5Xprice * static_cast<float>(sell5XMultiplier), "0");
}

void MenuGame::SetSell5xButtonText(int multiplier) {
  sell5XMultiplier = multiplier;
  ShowSell5xPrice();
  if (!Sell5XButtonText) return;
  Sell5XButtonText->text = "X" + std::to_string(multiplier) + " SELL";
  PulseSell5xCaption();
}

void MenuGame::PulseSell5xCaption() {}

void MenuGame::SetSell5XPriceText(float price) {
  sell5Xprice = price;
  ShowSell5xPrice();
}

void MenuGame::SetAutoClickUI(bool active, int multiplier) {
  SetShown(ObjBonusAutoClick, active && multiplier < 2);
  SetShown(ObjBonusX5AutoClick, active && multiplier >= 2);
  if (TxtAutoClick) SetShown(&TxtAutoClick->gameObject(), active);
}

void MenuGame::SetPlayerRank(int rank) {
  if (TxtRank) TxtRank->text = "#" + std::to_string(rank);
}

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
  if (!InGame() || Shown(BtnNewMapDeactivate)) return;
  if (UpgradeManager::Instance) UpgradeManager::Instance->OnNextMap();
}

void MenuGame::OnClick_PreviousMap() {
  if (!InGame()) return;
  if (UpgradeManager::Instance) UpgradeManager::Instance->OnPreviousMap();
}

void MenuGame::OnClick_Sell() {
  if (!InGame()) return;
  SetShown(ObjTutorialArrowSell, false);
  if (mTouchObserver) mTouchObserver->OnSell();
}

void MenuGame::OnClick_Sell5X() {
  if (!InGame()) return;
  if (BonusManager::Instance) BonusManager::Instance->On5xSell();
}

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
  SetShown(ObjKnitBtnArrow, false);
  if (MainLevelManager::Instance) MainLevelManager::Instance->ToKnittingSystem();
}

void MenuGame::OnClick_ExitSettings() {
  SetShown(ObjSettings, false);
}

void MenuGame::OnClick_Ranking() {
  if (!ObjRanking) {
    Log::Info("Ranking panel is not in the scene");
    return;
  }
  // The ranking panel shows the ranking manager's list once both are in the scene.
}

void MenuGame::OnDown_Touch(Vec2 position) {
  if (!InGame()) return;
  LastTouchTime = Time::realtimeSinceStartup();
  SetShown(ObjSettings, false);
  if (mTouchObserver) mTouchObserver->OnTouchDown(position);
  IsTouchDown = true;
}

void MenuGame::OnUp_Touch() {
  if (!InGame()) return;
  LastUpTime = Time::realtimeSinceStartup();
  if (mTouchObserver) mTouchObserver->OnTouchUp();
  IsTouchDown = false;
}

bool MenuGame::SpeedUpHintDue() const {
  const BonusManager* bonus = BonusManager::Instance;
  const RopeSystemController* map = ActiveMap();
  if (!bonus || bonus->IsAutoClickActive || Shown(ObjTutorialArrowAddRope)) return false;
  if (!map || map->RopesCount() < 1) return false;
  const double now = Time::realtimeSinceStartup();
  if (HoldMode()) return !IsTouchDown && now - LastUpTime > kSpeedUpHintIdleSeconds;
  return now - LastTouchTime > kSpeedUpHintIdleSeconds;
}

Sequence MenuGame::ISpeedUpHint() {
  while (!GameManager::Instance || !GameManager::Instance->IsSystemInitialized) co_await NextFrame();
  while (true) {
    if (SpeedUpHintDue()) {
      SetTapToSpeedUpVisibility(true);
      co_await NextFrame();
    } else {
      SetTapToSpeedUpVisibility(false);
    }
    co_await WaitSeconds(1.0);
  }
}

}  // namespace lumora
