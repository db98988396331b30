#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace lumora {

class Transform;

// ScaleUp with a separate scale per axis.
class ScaleUpVector final : public Component {
 public:
  static constexpr float kCloseEnough = 0.01f;

  Transform* MTransform = nullptr;
  Vec3 DefaultScale{0.0f};
  Vec3 ScaleTo{1.0f};
  float Speed = 10.0f;  // scale units per second

  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence IScale();

  SequenceId running_ = 0;
};

}  // namespace lumora
