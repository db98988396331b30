#pragma once

#include "rope/BaseMoveStrategy.h"

namespace lumora {

// A decoration that spins about its own up axis with the rotor.
class RotatorMovingStrategy final : public BaseMoveStrategy {
 public:
  void Move(float amount) override;
};

}  // namespace lumora
