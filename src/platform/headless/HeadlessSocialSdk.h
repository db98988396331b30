#pragma once

#include <functional>
#include <vector>

#include "engine/services/PresentationServices.h"

namespace lumora {

// A social SDK that always initialises: `done(true)` arrives on the next Pump, like the real one's callback.
class HeadlessSocialSdk : public SocialSdk {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void(bool)> done, std::function<void(bool)> visibility) override;
  void ActivateApp() override;

  void Pump();
  // Pretends the SDK covered (true) or uncovered (false) the game.
  void SetVisible(bool shown);
  int ActivationCount() const { return activations_; }

 private:
  std::vector<std::function<void(bool)>> pendingDone_;
  std::function<void(bool)> visibility_;
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace lumora
