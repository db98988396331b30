#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdvertisingWrapper.h"
#include "platform/gl/AdOverlay.h"

namespace lumora {

// Rewarded advertisements as a test network on the desktop: a show opens the overlay, and the player's
// close or skip there becomes the result. Everything reaches the game from Pump, between frames.
class DesktopAdvertisingWrapper final : public AdvertisingWrapper {
 public:
  // `unavailableShare` (0 to 1) of availability checks answer false, drawn from a generator seeded here.
  DesktopAdvertisingWrapper(uint64_t seed, double unavailableShare);

  void Initialize(std::string_view appKey) override;
  void SubscribeInitialized(std::function<void()> handler) override;
  void SetRewardedResultHandler(std::function<void(int)> handler) override;
  bool IsRewardedAvailable() override;
  void ShowRewarded(std::string_view placement) override;
  void Pump() override;

  AdOverlay& Overlay() { return overlay_; }
  const AdOverlay& Overlay() const { return overlay_; }
  // The overlay's buttons: what the client calls with the finger while the overlay is open.
  void PointerDown(Vec2 canvasPoint) { overlay_.PointerDown(canvasPoint); }
  void PointerUp(Vec2 canvasPoint);
  void PointerCancel() { overlay_.PointerCancel(); }
  void Advance(double realSeconds) { overlay_.Advance(realSeconds); }

  bool IsInitialized() const { return initialized_; }
  const std::vector<std::string>& Requested() const { return requested_; }
  size_t PendingEvents() const { return queue_.size(); }

 private:
  struct Event {
    bool isInitialized = false;
    int code = 0;
  };

  std::mt19937_64 rng_;
  double unavailableShare_ = 0.0;
  bool initializeCalled_ = false;
  bool initialized_ = false;
  std::vector<std::function<void()>> initializedHandlers_;
  std::function<void(int)> resultHandler_;
  std::vector<Event> queue_;
  std::vector<std::string> requested_;
  AdOverlay overlay_;
};

}  // namespace lumora
