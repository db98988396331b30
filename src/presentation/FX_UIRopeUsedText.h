#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

// A UI text that sinks and fades from the moment it appears (the "-1" under the rope counter).
class FX_UIRopeUsedText final : public Component {
 public:
  FX_UIRopeUsedText() { UpdateOnlyWhenDrawn(); }
  static constexpr float kSinkSpeed = 50.0f;  // canvas units per second
  static constexpr float kFadeSpeed = 2.0f;
  static constexpr double kLifetime = 2.0;

  float StartTime = 0.0f;  // real time since start
  Transform* mTransfrom = nullptr;
  Text* Txt = nullptr;

  void Initialize(std::string_view text);
  void Update() override;
};

}  // namespace lumora
