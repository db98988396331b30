#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class GameObject;

// The game's only door to advertisements. A rewarded request names a placement and the action that
// grants the reward; the action runs only when the advertisement was watched to the end.
class AdvertisingManager final : public Component {
 public:
  static inline AdvertisingManager* Instance = nullptr;
  // A rewarded advertisement was asked for and none could be shown: the player is told so.
  static inline ObserverList<> onAdNotReady;
  // Process-wide: the wrapper is started once per process and survives scene reloads.
  static inline bool IsAdsInitialized = false;

  AdvertisingManager();
  void OnDestroy() override;

  void Initialize();
  void ShowRewarded(std::string_view eventName, std::function<void()> resultCb);
  void OnSdkInit();
  void OnRewardedResult(int result);

  // The newest kKeptPlacements placements asked for in this process, in order (tests and QA read it).
  static constexpr size_t kKeptPlacements = 256;
  static const std::vector<std::string>& RequestedPlacements() { return requested_; }
  // A new process: forgets the wrapper and the requests.
  static void ResetProcessState();

  GameObject* objIndicator = nullptr;
  std::string _appKey;
  std::function<void()> RewardedCallbackAction;

 private:
  void SetIndicator(bool shown);
  static inline bool wrapperStarted_ = false;
  static inline std::vector<std::string> requested_;
};

}  // namespace lumora
