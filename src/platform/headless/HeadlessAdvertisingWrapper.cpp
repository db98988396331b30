/*
 * Simulates a rewarded advertising network without showing anything. Requests only add events to a
 * queue, and Pump delivers them in order to the handlers. Initialize followed by a Pump has to
 * come before a show can succeed.
 */
#include "platform/headless/HeadlessAdvertisingWrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace lumora {

HeadlessAdvertisingWrapper::HeadlessAdvertisingWrapper(uint64_t seed, double unavailableShare) : rng_(seed) {
  SetUnavailableShare(unavailableShare);
}

void HeadlessAdvertisingWrapper::SetUnavailableShare(double share) {
  // A NaN or infinite share counts as 0, so checks are not refused at random.
  unavailableShare_ = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

void HeadlessAdvertisingWrapper::Initialize(std::string_view appKey) {
  // The key identifies the publisher's account, so it stays out of the log.
  if (initializeCalled_) {
    Log::Info("ads: Initialize called again; ignored");
    return;
  }
  // Set at the call rather than on delivery, so a second call before the next Pump is ignored too.
  initializeCalled_ = true;
  appKey_ = appKey;
  queue_.push_back(Event{true, 0});
  Log::Info("ads: initialising");
}

// A handler added after the initialised event was delivered is not called for it.
void HeadlessAdvertisingWrapper::SubscribeInitialized(std::function<void()> handler) {
  if (handler) initializedHandlers_.push_back(std::move(handler));
}

void HeadlessAdvertisingWrapper::SetRewardedResultHandler(std::function<void(int)> handler) {
  resultHandler_ = std::move(handler);
}

double HeadlessAdvertisingWrapper::NextUnit() {
  // The top 53 bits fill a double exactly, giving a value from 0 up to but not including 1.
  return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

bool HeadlessAdvertisingWrapper::IsRewardedAvailable() {
  if (!initialized_ || outcome_ == ScriptedOutcome::Unavailable) return false;
  // Returns without drawing, so the seeded sequence does not advance. With a share of 0.25 a draw
  // of 0.2 answers false; a share of 1 always does.
  if (unavailableShare_ <= 0.0) return true;
  return NextUnit() >= unavailableShare_;
}

int HeadlessAdvertisingWrapper::CodeForShow() const {
  if (!initialized_) return static_cast<int>(RewardedResult::Failed);
  switch (outcome_) {
    case ScriptedOutcome::Finished:
      return static_cast<int>(RewardedResult::Finished);
    case ScriptedOutcome::Skipped:
      return static_cast<int>(RewardedResult::Skipped);
    case ScriptedOutcome::Failed:
    case ScriptedOutcome::Unavailable:
      break;
  }
  return static_cast<int>(RewardedResult::Failed);
}

void HeadlessAdvertisingWrapper::ShowRewarded(std::string_view placement) {
  requested_.emplace_back(placement);
  if (!initialized_) Log::Info("ads: rewarded requested before the network was ready; it will fail");
  // The code is fixed now; a later SetOutcome does not change a queued result.
  queue_.push_back(Event{false, CodeForShow()});
}

void HeadlessAdvertisingWrapper::QueueRawResult(int code) {
  queue_.push_back(Event{false, code});
}

void HeadlessAdvertisingWrapper::Pump() {
  // Handlers may show another advertisement or re-subscribe; what they queue waits for the next pump.
  std::vector<Event> due;
  // Swapping leaves queue_ empty and keeps the loop clear of events added meanwhile.
  due.swap(queue_);
  for (const Event& event : due) {
    if (event.isInitialized)
      DeliverInitialized();
    else
      DeliverResult(event.code);
  }
}

void HeadlessAdvertisingWrapper::DeliverInitialized() {
  // Set before the handlers run, so they can already show an advertisement.
  initialized_ = true;
  Log::Info("ads: initialised");
  // A copy, because a handler that subscribes another would grow the vector during the loop.
  const auto handlers = initializedHandlers_;
  for (const auto& handler : handlers) handler();
}

void HeadlessAdvertisingWrapper::DeliverResult(int code) {
  // A copy: the handler may replace itself while it runs.
  const auto handler = resultHandler_;
  if (!handler) {
    Log::Info("ads: rewarded result " + std::to_string(code) + " arrived with no handler set");
    return;
  }
  handler(code);
}

}  // namespace lumora
