/*
 * Pays for time spent away, measured between wall-clock stamps kept in PrefUtility. While the game
 * is on screen, NoteSeen keeps storing the time and the current income; on start or return, Arrive
 * turns the gap since the last stamp into a pending amount and opens the popup. That amount stays
 * stored until Pay clears it and adds the coins, so an unpaid one is offered again on a later
 * arrival. Leaving and returning have no effect until OnGameStart has run with the feature
 * enabled.
 */
#include "bonus/OfflineEarnings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "bonus/FactoryPopup.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/services/WallClock.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "frame/OfflineEarningsRule.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "rope/InputReelGroup.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

constexpr float kMaxAmount = std::numeric_limits<float>::max();

// Whole seconds on the stored scale, or nullopt without a clock.
std::optional<int64_t> WallNow() {
  const WallClock* clock = Services::Current().wallClock;
  if (!clock) return std::nullopt;
  const double now = clock->Now() - PrefUtility::kOfflineEpoch;
  // Tested before the cast, since converting a NaN or an infinity to an integer is undefined.
  if (!std::isfinite(now)) return std::nullopt;
  return static_cast<int64_t>(std::floor(now));
}

float CurrentIncomePerSecond() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  const RopeSystemController* map = levels ? levels->ActiveRopeSystem : nullptr;
  if (!map || !map->MInputReelGroup) return 0.0f;
  return map->MInputReelGroup->IncomePerSecond();
}

}  // namespace

void OfflineEarnings::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool OfflineEarnings::Enabled() const {
  return GameConfigManager::Instance && GameConfigManager::Instance->OfflineEarningsEnabled;
}

std::optional<float> OfflineEarnings::Pending() {
  const float amount = PrefUtility::GetOfflinePending();
  if (amount > 0.0f) return amount;
  return std::nullopt;
}

void OfflineEarnings::OnGameStart() {
  if (!Enabled()) return;
  started_ = true;
  Arrive();
  StartSequence(ISeen());
}

void OfflineEarnings::OnLeave() {
  if (!Enabled() || !started_) return;
  NoteSeen();
  // From here ISeen stops stamping, so the stored time remains the moment of leaving until
  // OnReturn.
  away_ = true;
}

void OfflineEarnings::OnReturn() {
  if (!Enabled() || !started_ || !away_) return;
  away_ = false;
  Arrive();
}

void OfflineEarnings::Arrive() {
  const auto now = WallNow();
  if (!now) return;
  // An amount still owed is neither replaced nor added to. A negative stamp means no time has been
  // noted yet, so there is nothing to measure from.
  if (const int64_t seenAt = PrefUtility::GetOfflineSeenAt(); !Pending() && seenAt >= 0) {
    // The dereference relies on OnGameStart and OnReturn having checked Enabled(), which is false
    // without a configuration manager.
    const GameConfigManager& config = *GameConfigManager::Instance;
    const OfflineEarningsRule::Terms terms{true, config.OfflineEarningsShare, config.OfflineEarningsCapHours,
                                           static_cast<double>(config.OfflineEarningsMinSeconds)};
    // This is the income stored with the last stamp, and it must be read before NoteSeen below
    // overwrites it.
    const float income = PrefUtility::GetOfflineIncome();
    const auto earned = OfflineEarningsRule::Compute(terms, *now - seenAt, income);
    if (*now < seenAt)
      Log::Info("Offline earnings: the clock went back " + std::to_string(seenAt - *now) +
                " s; nothing is paid");
    if (earned.amount > 0.0) {
      // Stored before the popup shows: whatever happens to the game now, this is what is owed.
      PrefUtility::SetOfflineSeconds(static_cast<int32_t>(std::min<int64_t>(earned.secondsAway, INT32_MAX)));
      PrefUtility::SetOfflinePending(static_cast<float>(std::min<double>(earned.amount, kMaxAmount)));
    }
  }
  // The time from here on is time on screen, not away.
  NoteSeen();
  if (Pending()) ShowPopup();
}

void OfflineEarnings::NoteSeen() {
  const auto now = WallNow();
  if (!now) return;
  // A clock earlier than the epoch is stored as 0, which still counts as a stamp for Arrive.
  PrefUtility::SetOfflineSeenAt(static_cast<int32_t>(std::clamp<int64_t>(*now, 0, INT32_MAX)));
  const float income = CurrentIncomePerSecond();
  // An income that is negative or not finite is stored as 0.
  PrefUtility::SetOfflineIncome(std::isfinite(income) && income > 0.0f ? income : 0.0f);
}

Sequence OfflineEarnings::ISeen() {
  for (;;) {
    co_await WaitRealtime(kSeenPeriod);
    // Stamping while away would shorten the absence that Arrive measures.
    if (!away_) NoteSeen();
  }
}

// Returning with the earnings popup still open must not stack a second one on it. Without a
// factory the amount simply stays pending.
void OfflineEarnings::ShowPopup() {
  FactoryPopup* popups = FactoryPopup::Instance;
  const auto amount = Pending();
  if (!popups || !amount) return;
  if (GameObject* open = popups->LastPopup())
    if (open->GetComponent<UIBaseBonusFullPopup>() &&
        open->GetComponent<UIBaseBonusFullPopup>()->TypeName() == "UIOfflineEarnings")
      return;
  popups->OfflineEarningsPopup([this](UIBaseBonusFullPopup* popup) { AskDouble(popup); },
                               [this] { Pay(false); }, *amount);
}

void OfflineEarnings::AskDouble(UIBaseBonusFullPopup* popup) {
  if (!AdvertisingManager::Instance || !popup) return;
  // The popup may be gone by the time the advertisement ends. The weak pointer guards only the
  // call on the popup; the doubled amount is paid either way.
  std::weak_ptr<void> alive = popup->Lifetime();
  AdvertisingManager::Instance->ShowRewarded(kPlacement, [this, popup, alive] {
    Pay(true);
    if (!alive.expired()) popup->SelfDestroy();
  });
}

void OfflineEarnings::Pay(bool doubled) {
  const auto pending = Pending();
  // Both the collect and the claim path end here, and whichever comes second finds nothing pending
  // and pays nothing.
  if (!pending) return;
  const int32_t seconds = PrefUtility::GetOfflineSeconds();
  // A pending 250 pays 500 after the advertisement and 250 without it; the event and the coins use
  // this same figure.
  const float amount = doubled ? *pending * 2.0f : *pending;
  {
    // Cleared in the same step that pays: once, whatever comes after.
    PrefUtility::Together together;
    PrefUtility::SetOfflinePending(0.0f);
    if (CoinManager::Instance) CoinManager::Instance->AddCoin(amount);
  }
  if (EventManager::Instance) {
    EventManager::Instance->QuilloMoneyEvent("Offline_Earnings", amount);
    EventManager::Instance->QuilloEvent("offline_earnings", ParameterBag()
                                                                .Set("seconds", seconds)
                                                                .Set("amount", static_cast<double>(amount))
                                                                .Set("doubled", doubled ? 1 : 0));
  }
  // Raised after the coins were added, and not at all when nothing was pending.
  onPaid.Raise();
}

}  // namespace lumora
