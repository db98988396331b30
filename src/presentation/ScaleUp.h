#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace lumora {

class Transform;

// Pops its object in from `DefaultScale` to `ScaleTo` each time it is shown.
class ScaleUp final : public Component {
 public:
  Transform* MTransform = nullptr;
  float DefaultScale = 0.0f;
  float ScaleTo = 1.0f;
  float Speed = 10.0f;  // scale units per second

  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence IScale();

  SequenceId running_ = 0;
};

}  // namespace lumora
