/*
 * Turns each move amount into a rotation applied to the transform.
 */
#include "rope/RotatorMovingStrategy.h"

#include "engine/Transform.h"

namespace lumora {

void RotatorMovingStrategy::Move(float amount) {
  transform().Rotate(turn_(amount));
}

}  // namespace lumora
