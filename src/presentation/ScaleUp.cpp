#include "presentation/ScaleUp.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace lumora {
namespace {
const float kDiagonal = std::sqrt(3.0f);
}  // namespace

void ScaleUp::OnEnable() {
  MTransform = &transform();
  MTransform->setLocalScale(Vec3(DefaultScale));
  StopSequence(running_);
  running_ = StartSequence(IScale());
}

void ScaleUp::OnDisable() {
  StopSequence(running_);
  if (MTransform) MTransform->setLocalScale(Vec3(DefaultScale));
}

Sequence ScaleUp::IScale() {
  const Vec3 target(ScaleTo);
  while (MTransform->localScale().x < target.x) {
    // Speed counts uniform scale per second: a step of s on every axis is s * sqrt(3) along the diagonal.
    const float step = Speed * Time::deltaTime() * kDiagonal;
    MTransform->setLocalScale(MoveTowards(MTransform->localScale(), target, step));
    co_await NextFrame();
  }
  MTransform->setLocalScale(target);
  co_await NextFrame();
}

}  // namespace lumora
