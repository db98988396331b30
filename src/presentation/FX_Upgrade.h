#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace lumora {

// The income-upgrade effect: rises and turns while its parts shrink away.
class FX_Upgrade final : public Component {
 public:
  FX_Upgrade() { UpdateOnlyWhenDrawn(); }
  static constexpr float kTurnSpeed = 100.0f;  // degrees per second about the rotator's own Y
  static constexpr float kRiseSpeed = 2.0f;
  static constexpr float kShrinkSpeed = 25.0f;

  Transform* mTransfrom = nullptr;
  Transform* Rotator = nullptr;
  std::vector<Transform*> Targets = std::vector<Transform*>(2, nullptr);

  void Start() override;
  void Initialize();
  void Update() override;
};

}  // namespace lumora
