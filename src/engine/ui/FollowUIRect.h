#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;

// Keeps its object's position on the centre of a UI element's rectangle, for effects that fly to that
// element and take positions as canvas points. The element moves with the screen's shape (an anchored
// totals bar sits lower on a short screen than on a tall one), so the point is followed, not fixed. The
// follower itself has no rectangle and sits under full-screen parents at the canvas origin. With nobody
// drawing, nothing flies to it, and following (a layout walk up the element's parents) waits until
// someone does.
class FollowUIRect final : public Component {
 public:
  FollowUIRect() { UpdateOnlyWhenDrawn(); }
  const GameObject* source = nullptr;

  void Start() override { Follow(); }
  void Update() override { Follow(); }
  void Follow();
};

}  // namespace lumora
