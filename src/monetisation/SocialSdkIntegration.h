#pragma once

#include "engine/Component.h"

namespace lumora {

// Starts the social-network SDK; while that SDK covers the game, game time stands still.
class SocialSdkIntegration final : public Component {
 public:
  void Awake() override;

  static void OnInitialized(bool success);
  static void OnVisibilityChanged(bool shown);
};

}  // namespace lumora
