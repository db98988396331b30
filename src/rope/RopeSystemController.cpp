#include "rope/RopeSystemController.h"

namespace lumora {

void RopeSystemController::Initialize(int index) {
  rotateSpeedMultiplier_ = 0.0f;
  index_ = index;
  isInitialized_ = true;
  IsEnabled = true;
}

void RopeSystemController::StartSystem() {}

}  // namespace lumora
