/*
 * Runs an upgrade button through its statuses and, while it is LOCKED_AD_ENABLED, through a cycle
 * of advertisement offers. SetStatus starts a delayed ActivateAds, which shows the badge if the
 * map can take the offer and schedules GetNextOffer; that raises the stored multiplier when AI is
 * enabled and calls ActivateAds again. Leaving the status cancels both timers. The multiplier
 * lives in the save record, one entry per button type, and OnClick hands it to UpgradeManager.
 */
#include "ui/UIUpgradeItem.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "frame/TextUtility.h"
#include "persistence/SaveSystem.h"
#include "rope/RopeSystemController.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

RopeSystemController* ActiveMap() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
}

bool IsAIEnabled() {
  return GameConfigManager::Instance && GameConfigManager::Instance->IsAIEnabled;
}

}  // namespace

std::string_view UIUpgradeItem::StatusName(eStatus status) {
  switch (status) {
    case eStatus::NONE:
      return "NONE";
    case eStatus::READY:
      return "READY";
    case eStatus::LOCKED:
      return "LOCKED";
    case eStatus::LOCKED_AD_ENABLED:
      return "LOCKED_AD_ENABLED";
    case eStatus::MAX:
      return "MAX";
  }
  return "NONE";
}

int UIUpgradeItem::Limit() const {
  const size_t index = static_cast<size_t>(type);
  // A type without an entry, or with an entry below 1, gets 1, which keeps the clamp in
  // StoredMultiplier valid.
  return index < limit.size() ? std::max(1, limit[index]) : 1;
}

int UIUpgradeItem::StoredMultiplier() const {
  const DataAdsSystem record = SaveSystem::ReadAdsSystem();
  const size_t index = static_cast<size_t>(type);
  const int stored = index < record.upgrade.size() ? record.upgrade[index] : 1;
  // With a limit of 2, a stored 7 reads as 2 and a stored 0 as 1.
  return std::clamp(stored, 1, Limit());
}

void UIUpgradeItem::StoreMultiplier(int value) const {
  DataAdsSystem record = SaveSystem::ReadAdsSystem();
  const size_t index = static_cast<size_t>(type);
  // A short record is filled up with 1, the multiplier of a plain offer, and keeps the entries it
  // has.
  if (record.upgrade.size() <= index) record.upgrade.resize(DataAdsSystem::kUpgradeKinds, 1);
  record.upgrade[index] = value;
  SaveSystem::SaveAdsSystem(record);
}

bool UIUpgradeItem::IsAdBadgeShown() const {
  return ObjAds && ObjAds->activeSelf();
}

void UIUpgradeItem::SetPrice(float price) {
  price_ = price;
  ShowPriceText();
}

// While the button is at MAX the label keeps saying so, whatever price a refresh passes.
void UIUpgradeItem::ShowPriceText() {
  if (!TxtPrice) return;
  TxtPrice->text = Status == eStatus::MAX ? "MAX" : "$" + TextUtility::MoneyToString(price_, "0");
}

void UIUpgradeItem::ShowBadge(bool shown) {
  if (ObjAds) ObjAds->SetActive(shown);
  if (!shown && txtXAds) txtXAds->gameObject().SetActive(false);
}

void UIUpgradeItem::SetStatus(eStatus status) {
  // Repeated refreshes with an unchanged status stop here, so they do not disturb a badge or
  // running timers.
  if (status == Status) return;
  if (status == eStatus::LOCKED_AD_ENABLED) {
    Status = status;
    if (ObjDeactive) ObjDeactive->SetActive(true);
    ShowPriceText();
    // The button looks locked at once, but the badge waits for kAdsDelay.
    if (!IsScheduled(kActivateAds)) Schedule(kActivateAds, kAdsDelay, [this] { ActivateAds(); });
    return;
  }
  CancelSchedule(kActivateAds);
  CancelSchedule(kGetNextOffer);
  ShowBadge(false);
  Status = status;
  if (ObjDeactive) ObjDeactive->SetActive(status != eStatus::READY);
  ShowPriceText();
}

bool UIUpgradeItem::CanTake(int times) const {
  RopeSystemController* map = ActiveMap();
  switch (type) {
    case TYPE::ROPE:
      // Ropes need room for the whole multiplier, while a merge is only asked whether one is
      // possible at all.
      return map && map->IsReelXAddable(times);
    case TYPE::MERGE:
      return map && map->IsMergable();
    case TYPE::INCOME:
      return true;
  }
  return false;
}

void UIUpgradeItem::ActivateAds() {
  multiplier = StoredMultiplier();
  if (!CanTake(multiplier)) {
    // No room for the offer now: no badge, and another look once reels have moved.
    ShowBadge(false);
    // The multiplier must not grow while its offer is hidden.
    CancelSchedule(kGetNextOffer);
    if (Status == eStatus::LOCKED_AD_ENABLED && !IsScheduled(kActivateAds))
      Schedule(kActivateAds, kAdsDelay, [this] { ActivateAds(); });
    return;
  }
  if (txtXAds) {
    txtXAds->text = "X" + std::to_string(multiplier);
    // A single upgrade shows the badge without an "X1" caption.
    txtXAds->gameObject().SetActive(multiplier > 1);
  }
  if (ObjAds) ObjAds->SetActive(true);
  const double period = GameConfigManager::Instance ? GameConfigManager::Instance->UpgradeOfferPeriod : 60.0;
  if (!IsScheduled(kGetNextOffer)) Schedule(kGetNextOffer, period, [this] { GetNextOffer(); });
}

void UIUpgradeItem::GetNextOffer() {
  int m = StoredMultiplier();
  // At a limit of 3, a stored 2 becomes 3 and then stays there.
  if (IsAIEnabled()) m = std::min(m + 1, Limit());
  StoreMultiplier(m);
  ActivateAds();
}

void UIUpgradeItem::OnClick() {
  if (!GameManager::Instance || GameManager::Instance->GameState != GameManager::eState::GAME) return;
  // Until the badge appears, a click on a locked button is passed on as an ordinary one, not as an
  // advertisement.
  const bool isAds = Status == eStatus::LOCKED_AD_ENABLED && IsAdBadgeShown();
  if (UpgradeManager* upgrades = UpgradeManager::Instance) {
    switch (type) {
      case TYPE::ROPE:
        upgrades->OnAdd(isAds, multiplier);
        break;
      case TYPE::MERGE:
        upgrades->OnMerge(isAds, multiplier);
        break;
      case TYPE::INCOME:
        upgrades->OnIncomeUpgrade(isAds, multiplier);
        break;
    }
  }
  if (!isAds || !IsAIEnabled()) return;
  // The next offer of this button is one bigger; the advertisement just asked for keeps its own.
  multiplier = std::min(StoredMultiplier() + 1, Limit());
  StoreMultiplier(multiplier);
}

}  // namespace lumora
