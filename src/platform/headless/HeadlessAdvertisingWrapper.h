#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdvertisingWrapper.h"

namespace lumora {

// A scripted advertising network: the outcome of coming shows is set by the test or driver, and every
// event waits in a queue for `Pump`, as the real wrapper's callbacks arrive between frames.
class HeadlessAdvertisingWrapper : public AdvertisingWrapper {
 public:
  enum class ScriptedOutcome { Finished, Skipped, Failed, Unavailable };

  // `unavailableShare` (0 to 1) of availability checks answer false, drawn from a generator seeded here.
  explicit HeadlessAdvertisingWrapper(uint64_t seed, double unavailableShare = 0.0);

  void Initialize(std::string_view appKey) override;
  void SubscribeInitialized(std::function<void()> handler) override;
  void SetRewardedResultHandler(std::function<void(int)> handler) override;
  bool IsRewardedAvailable() override;
  void ShowRewarded(std::string_view placement) override;
  void Pump() override;

  void SetOutcome(ScriptedOutcome outcome) { outcome_ = outcome; }
  ScriptedOutcome Outcome() const { return outcome_; }
  void SetUnavailableShare(double share);
  // Queues a result code as the network sent it, including codes the game does not know.
  void QueueRawResult(int code);

  // Every placement passed to ShowRewarded, in order.
  const std::vector<std::string>& Requested() const { return requested_; }
  // True once the initialised event has been delivered.
  bool IsInitialized() const { return initialized_; }
  const std::string& AppKey() const { return appKey_; }
  size_t PendingEvents() const { return queue_.size(); }

 private:
  struct Event {
    bool isInitialized = false;
    int code = 0;  // when not isInitialized
  };

  int CodeForShow() const;
  double NextUnit();
  void DeliverInitialized();
  void DeliverResult(int code);

  std::mt19937_64 rng_;
  double unavailableShare_ = 0.0;
  ScriptedOutcome outcome_ = ScriptedOutcome::Finished;
  std::string appKey_;
  bool initializeCalled_ = false;
  bool initialized_ = false;
  std::vector<std::function<void()>> initializedHandlers_;
  std::function<void(int)> resultHandler_;
  std::vector<Event> queue_;
  std::vector<std::string> requested_;
};

}  // namespace lumora
