#include "presentation/ScaleUp.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace lumora {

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
    MTransform->setLocalScale(MoveTowards(MTransform->localScale(), target, Speed * Time::deltaTime()));
    co_await NextFrame();
  }
  MTransform->setLocalScale(target);
  co_await NextFrame();
}

}  // namespace lumora
