#pragma once

#include "engine/Math.h"
#include "rope/BaseMoveStrategy.h"

namespace lumora {

// A decoration that spins about its own up axis with the rotor.
class RotatorMovingStrategy final : public BaseMoveStrategy {
 public:
  void Move(float amount) override;

 private:
  AxisTurn turn_{Vec3(0.0f, 1.0f, 0.0f)};
};

}  // namespace lumora
