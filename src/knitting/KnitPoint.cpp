/*
 * Shows a stitch's state through its material and its scale, where recolouring and the growing
 * sequence share the same transform and must not fight over it.
 */
#include "knitting/KnitPoint.h"

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "frame/GameConfigManager.h"
#include "rope/CustomResultRopePart.h"

namespace lumora {

void KnitPoint::SetMaterials(const std::vector<const Material*>& materials) {
  if (materials.empty()) {
    ReelIndex = -1;
    return;
  }
  if (MResultRope) MResultRope->Initialize(materials);
  const GameConfigManager* config = GameConfigManager::Instance;
  ReelIndex = config ? config->MaterialToRopeLevel(materials.front()) : -1;
  const bool unknitted = config && materials.front() == config->DefaultKnittingMaterial;
  if (unknitted) {
    // A growth left running would carry the stitch back to full size after the shrink.
    StopSequence(scaleSequence_);
    transform().setLocalScale(Vec3(kToDoScale));
  } else if (!IsScaling()) {
    // A running growth is left alone, since it ends at this size by itself.
    transform().setLocalScale(Vec3(1.0f));
  }
}

void KnitPoint::AnimateScaleUp() {
  MTransform = &transform();
  StopSequence(scaleSequence_);
  MTransform->setLocalScale(Vec3(0.0f));
  scaleSequence_ = StartSequence(IScale());
}

Sequence KnitPoint::IScale() {
  const Vec3 target(1.0f);
  while (glm::distance(MTransform->localScale(), target) > kScaleUpTolerance) {
    MTransform->setLocalScale(
        MoveTowards(MTransform->localScale(), target, kScaleUpSpeed * Time::deltaTime()));
    co_await NextFrame();
  }
  // The loop stops within the tolerance, so the exact size is set here.
  MTransform->setLocalScale(target);
  co_await NextFrame();
}

}  // namespace lumora
