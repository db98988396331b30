/*
 * Restarts a scale-in sequence on each enable and resets the scale on disable.
 */
#include "presentation/ScaleUpVector.h"

#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace lumora {

void ScaleUpVector::OnEnable() {
  MTransform = &transform();
  MTransform->setLocalScale(DefaultScale);
  StopSequence(running_);
  running_ = StartSequence(IScale());
}

void ScaleUpVector::OnDisable() {
  StopSequence(running_);
  if (MTransform) MTransform->setLocalScale(DefaultScale);
}

Sequence ScaleUpVector::IScale() {
  const Vec3 target = ScaleTo;
  // Distance covers all axes, so an axis may also shrink towards its target.
  while (glm::distance(MTransform->localScale(), target) > kCloseEnough) {
    MTransform->setLocalScale(MoveTowards(MTransform->localScale(), target, Speed * Time::deltaTime()));
    co_await NextFrame();
  }
  // Closes the remaining gap of at most 0.01 exactly.
  MTransform->setLocalScale(target);
  co_await NextFrame();
}

}  // namespace lumora
