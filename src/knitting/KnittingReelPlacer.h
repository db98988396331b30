#pragma once

#include "engine/Component.h"

namespace lumora {

class Canvas;
class Transform;

// Sits on a colour button of the knitting screen and keeps its 3D reel right behind it, so the player sees
// one palette: the buttons. The rope the needle knits with then runs out from behind the colour in use,
// whatever the shape of the screen and however the view is turned.
class KnittingReelPlacer final : public Component {
 public:
  void Start() override;
  void Update() override;

  Transform* Reel = nullptr;
  // How far in front of the camera the reels stand: a little before the garment, so the rope rises to it.
  float Depth = 8.0f;

 private:
  const Canvas* canvas_ = nullptr;
};

}  // namespace lumora
