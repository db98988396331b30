/*
 * Carries a rewarded request from ShowRewarded to the advertising wrapper and runs the caller's
 * action only once the reward is earned, or at once in the editor. Initialize has to run first,
 * because it starts the wrapper and installs the handler that brings results back.
 * IsAdsInitialized is shared by successive managers, so a new scene does not start the wrapper
 * again.
 */
#include "monetisation/AdvertisingManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/services/AdvertisingWrapper.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/Services.h"
#include "monetisation/EventManager.h"

namespace lumora {

AdvertisingManager::AdvertisingManager() {
  Instance = this;
  if (const DeploymentSettings* s = Services::Current().settings) _appKey = s->appKey;
}

void AdvertisingManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdvertisingManager::ResetProcessState() {
  IsAdsInitialized = false;
  wrapperStarted_ = false;
  requested_.clear();
}

void AdvertisingManager::Initialize() {
  AdvertisingWrapper* wrapper = Services::Current().ads;
  if (IsAdsInitialized) {
    Log::Info("Advertising ALREADY initialized");
    OnSdkInit();
  } else {
    Log::Info("Advertising NOT initialized");
    // The wrapper outlives this scene, so its callbacks go to whichever manager is live when they arrive.
    if (wrapper && !wrapperStarted_) {
      // Set before the wrapper answers, so a second Initialize in the meantime does not subscribe
      // and start it twice.
      wrapperStarted_ = true;
      wrapper->SubscribeInitialized([] {
        if (Instance) {
          Instance->OnSdkInit();
        } else {
          // With no manager alive the flag is still kept, and the next Initialize takes the
          // already initialized path.
          IsAdsInitialized = true;
        }
      });
      wrapper->Initialize(_appKey);
    }
  }
  if (wrapper)
    wrapper->SetRewardedResultHandler([](int result) {
      if (Instance) Instance->OnRewardedResult(result);
    });
  Log::Info("ADS: SDK INITIALIZING...");
}

void AdvertisingManager::OnSdkInit() {
  IsAdsInitialized = true;
  Log::Info("ADS: SDK INITIALIZED");
}

void AdvertisingManager::ShowRewarded(std::string_view eventName, std::function<void()> resultCb) {
  // A game left running for days asks thousands of times; the oldest requests make room.
  if (requested_.size() >= kKeptPlacements) requested_.erase(requested_.begin());
  // Recorded before any readiness check, so requests that end in onAdNotReady are kept here too.
  requested_.emplace_back(eventName);
  if (EventManager::Instance) EventManager::Instance->Event(eventName, false);
  if (Services::Current().isEditor) {
    if (resultCb) resultCb();
    return;
  }
  if (eventName.find("Popup") != std::string_view::npos && EventManager::Instance)
    EventManager::Instance->Event(EventManager::RW_Popup);
  AdvertisingWrapper* wrapper = Services::Current().ads;
  // A request that cannot be served is dropped, not queued: its action is never stored, and the
  // caller has to ask again.
  if (!IsAdsInitialized || !wrapper || !wrapper->IsRewardedAvailable()) {
    onAdNotReady.Raise();
    return;
  }
  // Stored before the wrapper is called, so a result that arrives during the call already finds
  // its action.
  RewardedCallbackAction = std::move(resultCb);
  SetIndicator(true);
  wrapper->ShowRewarded(eventName);
  if (EventManager::Instance) EventManager::Instance->Event(EventManager::RW_Shown);
  Log::Info("ADS: Rewarded is loaded.");
}

void AdvertisingManager::OnRewardedResult(int result) {
  // Values outside 0 to 2 change nothing, so the indicator and the kept action stay; of the rest,
  // only 2 grants the reward.
  if (result < 0 || result > 2) return;
  const bool earned = result == 2;
  SetIndicator(false);
  // The kept action is spent by its result, so a repeated result can never grant twice.
  std::function<void()> action = std::move(RewardedCallbackAction);
  // Emptied before the action runs, so an action that asks for another advertisement can store its
  // own without losing it here.
  RewardedCallbackAction = nullptr;
  if (earned && action) action();
  Log::Info(std::string("ADS: Rewarded callback is called with ") + (earned ? "True" : "False"));
}

void AdvertisingManager::SetIndicator(bool shown) {
  if (objIndicator) objIndicator->SetActive(shown);
}

}  // namespace lumora
