#include "rope/RotatorMovingStrategy.h"

#include "engine/Transform.h"

namespace lumora {

void RotatorMovingStrategy::Move(float amount) {
  transform().Rotate(Vec3(0.0f, 1.0f, 0.0f), amount);
}

}  // namespace lumora
