#include "engine/ui/FollowUIRect.h"

#include "engine/GameObject.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

// Only icons that are drawn fly to the point: with nobody drawing, it is placed at start alone.
void FollowUIRect::Update() {
  if (Services::Drawn()) Follow();
}

void FollowUIRect::Follow() {
  if (!source || source->IsBeingDestroyed()) return;
  const Vec2 centre = UIRectOf(*source).Center();
  transform().setPosition(Vec3(centre, transform().position().z));
}

}  // namespace lumora
