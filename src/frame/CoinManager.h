#pragma once

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

// The wallet: money, rope in stock and all rope ever collected, each written through to the
// preference store on every change, plus this scene's running totals for analytics.
class CoinManager final : public Component {
 public:
  static inline CoinManager* Instance = nullptr;
  // The balances after each change and at reset, for whatever shows them.
  static inline ObserverList<float> onMoneyChanged;
  static inline ObserverList<float> onRopeChanged;

  CoinManager() { Instance = this; }
  void OnDestroy() override;

  void Initialize() { Reset(); }
  void Reset();
  // Signed amounts. A change that would leave a non-finite balance is refused with an error line:
  // one bad remote value must not poison the saved balance for good.
  void AddCoin(float value);
  void AddRope(float value);

  float Money = 0;
  float Rope = 0;
  float TotalRope = 0;
  float totalEarn = 0;
  float totalSpend = 0;
};

}  // namespace lumora
