/*
 * Queues each Initialize callback until the next Pump, which sets the initialised flag before
 * running them, so a callback already sees IsInitialized() true.
 */
#include "platform/headless/HeadlessSocialSdk.h"

#include "engine/Log.h"

namespace lumora {

void HeadlessSocialSdk::Initialize(std::function<void(bool)> done, std::function<void(bool)> visibility) {
  visibility_ = std::move(visibility);
  pendingDone_.push_back(std::move(done));
}

void HeadlessSocialSdk::ActivateApp() {
  if (!initialized_) Log::Info("social: app activated before the SDK finished initialising");
  ++activations_;
}

void HeadlessSocialSdk::Pump() {
  std::vector<std::function<void(bool)>> due;
  // Emptied before the calls, so a callback that calls Initialize again waits for the next Pump.
  due.swap(pendingDone_);
  if (due.empty()) return;
  initialized_ = true;
  for (const auto& done : due)
    if (done) done(true);
}

void HeadlessSocialSdk::SetVisible(bool shown) {
  // The copy survives a callback that replaces visibility_ through Initialize.
  const auto visibility = visibility_;
  if (visibility) visibility(shown);
}

}  // namespace lumora
