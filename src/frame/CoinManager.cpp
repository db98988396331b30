/*
 * Loads the balances from the preference store and carries each accepted change to the store and
 * then to the observers.
 */
#include "frame/CoinManager.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

float FiniteOr(float value, float fallback, const char* what) {
  if (std::isfinite(value)) return value;
  Log::Error(std::string("Stored ") + what + " is not a number; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

void CoinManager::OnDestroy() {
  // A newer manager may already have taken Instance and must keep it.
  if (Instance == this) Instance = nullptr;
}

void CoinManager::Reset() {
  Money = FiniteOr(PrefUtility::GetMoney(), 15.0f, "money");
  Rope = FiniteOr(PrefUtility::GetRope(), 0.0f, "rope");
  TotalRope = FiniteOr(PrefUtility::GetTotalRope(), 0.0f, "total rope");
  onMoneyChanged.Raise(Money);
  onRopeChanged.Raise(Rope);
}

void CoinManager::AddCoin(float value) {
  const float next = Money + value;
  // Two finite floats can still overflow: 3e38 plus 1e38 is past the largest float.
  if (!std::isfinite(value) || !std::isfinite(next)) {
    Log::RepeatedError("AddCoin refused: the balance would not be a finite number");
    return;
  }
  Money = next;
  PrefUtility::SetMoney(Money);
  onMoneyChanged.Raise(Money);
  if (value > 0) {
    totalEarn += value;
  } else {
    // Spending arrives negative and is added as it is: after -20 and -5 the total is -25.
    totalSpend += value;
  }
}

void CoinManager::AddRope(float value) {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (config && !config->IsKnitEnabled) return;
  const float nextRope = Rope + value;
  // Spending leaves the lifetime total alone. Both results are worked out and tested before either
  // field is written, so a refusal changes nothing.
  const float nextTotal = value > 0 ? TotalRope + value : TotalRope;
  if (!std::isfinite(value) || !std::isfinite(nextRope) || !std::isfinite(nextTotal)) {
    Log::RepeatedError("AddRope refused: the rope stock would not be a finite number");
    return;
  }
  Rope = nextRope;
  PrefUtility::SetRope(Rope);
  if (value > 0) {
    TotalRope = nextTotal;
    PrefUtility::SetTotalRope(TotalRope);
  }
  onRopeChanged.Raise(Rope);
}

}  // namespace lumora
