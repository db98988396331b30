#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

// A world text that waits a moment, then rises and fades.
class FX_Text final : public Component {
 public:
  static constexpr float kHoldSeconds = 0.25f;
  static constexpr float kRiseSpeed = 1.25f;
  static constexpr float kFadeSpeed = 4.0f;
  static constexpr double kLifetime = 2.0;

  Transform* mTransfrom = nullptr;
  Text* Txt = nullptr;
  float StartTime = 0.0f;  // real time since start

  void Initialize(std::string_view text);
  void Update() override;
};

}  // namespace lumora
