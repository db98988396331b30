/*
 * Works out what the ring earns at the money point and shows the bonus through its markers.
 * Collect restarts the marker pulses and returns the payment; adding it to a balance is left to
 * the caller. Starting or ending a bonus changes both the factor CalculateMoney uses and the
 * number of markers shown.
 */
#include "rope/MoneyPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"
#include "rope/IncomeRule.h"

namespace lumora {

void MoneyPoint::Initialize() {
  ShowMarkers(1);
}

void MoneyPoint::ShowMarkers(int count) {
  for (int i = 0; i < static_cast<int>(Scale.size()); ++i)
    if (Scale[i]) Scale[i]->gameObject().SetActive(i < count);
}

int MoneyPoint::ShownMarkerCount() const {
  int shown = 0;
  for (const Transform* t : Scale)
    if (t && t->gameObject().activeSelf()) ++shown;
  return shown;
}

void MoneyPoint::ActivateBonusMoneyPoint(float multiplier) {
  if (!std::isfinite(multiplier) || multiplier <= 0.0f) {
    Log::Error("MoneyPoint: refused a money bonus of " + std::to_string(multiplier));
    return;
  }
  IsBonusMoneyActive = true;
  // The payment gets the full factor while the marker count drops the fraction: 2.5 shows two
  // markers, 0.5 still shows one.
  BonusMultiplier = multiplier;
  // A bonus that replaces a larger one must not leave its extra markers up.
  ShowMarkers(std::max(1, static_cast<int>(multiplier)));
}

void MoneyPoint::Deactivate2XMoneyPoint() {
  // BonusMultiplier keeps its old value; CalculateMoney ignores it while the flag is off.
  IsBonusMoneyActive = false;
  ShowMarkers(1);
}

float MoneyPoint::CalculateMoney(const std::vector<int>& ropeLevels) const {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config || ropeLevels.empty()) return 0.0f;
  return IncomeRule::Payment(config->MoneyPointGainCurve(), ropeLevels, PrefUtility::GetIncomeLevel(),
                             IsBonusMoneyActive ? BonusMultiplier : 1.0f);
}

float MoneyPoint::Collect(const std::vector<int>& ropeLevels) {
  // Two pulses must not drive the same marker's scale. A marker caught while shrinking at 1.2
  // grows again from there.
  StopAllSequences();
  if (isActiveAndEnabled())
    for (Transform* marker : Scale)
      if (marker) StartSequence(IPulse(marker));
  return CalculateMoney(ropeLevels);
}

Sequence MoneyPoint::IPulse(Transform* marker) {
  const Vec3 rest(1.0f);
  const Vec3 peak(kPulseScale);
  while (marker->localScale().x < kPulseScale) {
    marker->setLocalScale(MoveTowards(marker->localScale(), peak, kPulseSpeed * Time::deltaTime()));
    co_await NextFrame();
  }
  marker->setLocalScale(peak);
  while (marker->localScale().x > 1.0f) {
    marker->setLocalScale(MoveTowards(marker->localScale(), rest, kPulseSpeed * Time::deltaTime()));
    co_await NextFrame();
  }
  marker->setLocalScale(rest);
  co_await NextFrame();
}

}  // namespace lumora
