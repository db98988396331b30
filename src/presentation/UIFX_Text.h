#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

// A UI notice that shoots up and only fades once it has been readable for a while.
class UIFX_Text final : public Component {
 public:
  UIFX_Text() { UpdateOnlyWhenDrawn(); }
  static constexpr float kRiseSpeed = 400.0f;  // canvas units per second
  static constexpr float kHoldSeconds = 0.75f;
  static constexpr float kFadeSpeed = 2.0f;
  static constexpr double kLifetime = 2.0;

  float StartTime = 0.0f;  // real time since start
  Transform* mTransfrom = nullptr;
  Text* Txt = nullptr;

  void Initialize(std::string_view text);
  void Update() override;
};

}  // namespace lumora
