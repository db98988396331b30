/*
 * Sets up one delayed, linear scale tween that yoyos without end and keeps its handle.
 */
#include "presentation/ScaleUpDown.h"

#include "engine/Transform.h"

namespace lumora {

void ScaleUpDown::Start() {
  pulse_ = Tweens::Scale(transform(), Vec3(kPulseScale), kPulseSeconds)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Yoyo)
               .SetDelay(kFirstDelay);
}

}  // namespace lumora
