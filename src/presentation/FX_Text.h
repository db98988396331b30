#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

class FactoryEffect;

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
  // The factory that takes the text back when its time is up; without one the text destroys itself.
  FactoryEffect* Pool = nullptr;

  void Initialize(std::string_view text);
  void Update() override;

 private:
  Color restColor_{1, 1, 1, 1};
  bool restColorKept_ = false;
  double endTime_ = -1.0;  // scaled time at which a pooled text goes back
};

}  // namespace lumora
