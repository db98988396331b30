#pragma once

#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace lumora {

// Endless pulse: one second after it starts, its object breathes between its scale and 1.1, a second
// each way, for as long as it lives.
class ScaleUpDown final : public Component {
 public:
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 1.0f;
  static constexpr float kFirstDelay = 1.0f;

  void Start() override;

 private:
  TweenHandle pulse_;
};

}  // namespace lumora
