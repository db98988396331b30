/*
 * Moves the object to its source's centre, keeping its own z; without a live source it stays put.
 */
#include "engine/ui/FollowUIRect.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

void FollowUIRect::Follow() {
  if (!source || source->IsBeingDestroyed()) return;
  const Vec2 centre = UIRectOf(*source).Center();
  transform().setPosition(Vec3(centre, transform().position().z));
}

}  // namespace lumora
