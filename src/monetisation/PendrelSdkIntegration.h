#pragma once

#include "engine/Component.h"

namespace lumora {

// The publisher SDK's identity pieces: logs the advertising identifier once and opens the privacy view.
class PendrelSdkIntegration final : public Component {
 public:
  static inline PendrelSdkIntegration* Instance = nullptr;

  PendrelSdkIntegration() { Instance = this; }
  void Start() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void ShowPrivacy();
};

}  // namespace lumora
