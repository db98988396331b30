/*
 * Plays the part of an advertising network with a local overlay and an event queue. Initialize, a
 * failed show and a finished overlay each queue an event, and Pump later hands these to the
 * handlers. The network counts as ready only once Pump has delivered the initialisation event, so
 * a show requested between Initialize and that pump fails.
 */
#include "platform/gl/DesktopAdvertisingWrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace lumora {

DesktopAdvertisingWrapper::DesktopAdvertisingWrapper(uint64_t seed, double unavailableShare)
    : rng_(seed),
      unavailableShare_(std::isfinite(unavailableShare) ? std::clamp(unavailableShare, 0.0, 1.0) : 0.0) {}

void DesktopAdvertisingWrapper::Initialize(std::string_view /*appKey*/) {
  // The key identifies the publisher's account, so it stays out of the log.
  if (initializeCalled_) {
    Log::Info("ads: Initialize called again; ignored");
    return;
  }
  initializeCalled_ = true;
  queue_.push_back(Event{true, 0});
  Log::Info("ads: initialising the test network");
}

void DesktopAdvertisingWrapper::SubscribeInitialized(std::function<void()> handler) {
  if (handler) initializedHandlers_.push_back(std::move(handler));
}

void DesktopAdvertisingWrapper::SetRewardedResultHandler(std::function<void(int)> handler) {
  resultHandler_ = std::move(handler);
}

bool DesktopAdvertisingWrapper::IsRewardedAvailable() {
  if (!initialized_ || overlay_.IsOpen()) return false;
  if (unavailableShare_ <= 0.0) return true;
  // The top 53 bits of the draw, scaled by 2^-53, give an even value from 0 up to but not
  // including 1. With a share of 0.25, draws below 0.25 answer false.
  const double unit = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
  return unit >= unavailableShare_;
}

void DesktopAdvertisingWrapper::ShowRewarded(std::string_view placement) {
  // Recorded before the checks, so failed requests are listed too.
  requested_.emplace_back(placement);
  if (!initialized_) {
    Log::Info("ads: rewarded requested before the network was ready; it fails");
    queue_.push_back(Event{false, static_cast<int>(RewardedResult::Failed)});
    return;
  }
  if (overlay_.IsOpen()) {
    Log::Info("ads: rewarded requested while one is showing; it fails");
    queue_.push_back(Event{false, static_cast<int>(RewardedResult::Failed)});
    return;
  }
  overlay_.Open(placement);
}

void DesktopAdvertisingWrapper::PointerUp(Vec2 canvasPoint) {
  if (const auto result = overlay_.PointerUp(canvasPoint))
    queue_.push_back(Event{false, static_cast<int>(*result)});
}

void DesktopAdvertisingWrapper::Pump() {
  // Handlers may show another advertisement; what they queue waits for the next pump.
  std::vector<Event> due;
  // The swap empties the queue first, so handlers can push to it without disturbing the loop over
  // `due`.
  due.swap(queue_);
  for (const Event& event : due) {
    if (event.isInitialized) {
      initialized_ = true;
      Log::Info("ads: initialised");
      // Iterates over a copy because a handler may subscribe another, which could reallocate the
      // vector; the newcomer is not called for this event.
      const auto handlers = initializedHandlers_;
      for (const auto& handler : handlers) handler();
      continue;
    }
    const auto handler = resultHandler_;
    if (!handler) {
      Log::Info("ads: rewarded result " + std::to_string(event.code) + " arrived with no handler set");
      continue;
    }
    handler(event.code);
  }
}

}  // namespace lumora
