#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumora {

// Outcome codes the wrapper delivers to the rewarded-result slot.
enum class RewardedResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// The publisher's advertising wrapper. Every event and result is delivered from `Pump`, which the frame
// loop calls between frames, so handlers may change the scene; never from inside `ShowRewarded`.
class AdvertisingWrapper {
 public:
  virtual ~AdvertisingWrapper() = default;
  virtual void Initialize(std::string_view appKey) = 0;
  virtual void SubscribeInitialized(std::function<void()> handler) = 0;
  // One assignable slot; the raw code arrives (0 failed, 1 skipped, 2 finished, other values possible).
  virtual void SetRewardedResultHandler(std::function<void(int)> handler) = 0;
  virtual bool IsRewardedAvailable() = 0;
  virtual void ShowRewarded(std::string_view placement) = 0;
  virtual void Pump() = 0;
};

}  // namespace lumora
