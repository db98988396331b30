#include "presentation/FX_Upgrade.h"

#include "engine/Time.h"

namespace lumora {

void FX_Upgrade::Start() {
  mTransfrom = &transform();
}

void FX_Upgrade::Initialize() {
  mTransfrom = &transform();
}

void FX_Upgrade::Update() {
  // It only rises, turns and fades: the scene calls this only while something draws.
  if (!mTransfrom) return;
  const float t = Time::deltaTime();
  if (Rotator) Rotator->Rotate(Vec3(0.0f, 1.0f, 0.0f), kTurnSpeed * t);
  mTransfrom->setPosition(mTransfrom->position() + Vec3(0.0f, kRiseSpeed * t, 0.0f));
  for (Transform* target : Targets) {
    if (!target) continue;
    // Overshooting below zero on one frame is settled to exactly zero on the next.
    if (target->localScale().x > 0.0f) {
      target->setLocalScale(target->localScale() - Vec3(kShrinkSpeed * t));
    } else {
      target->setLocalScale(Vec3(0.0f));
    }
  }
}

}  // namespace lumora
