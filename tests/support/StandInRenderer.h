#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/Renderer.h"
#include "engine/services/Services.h"

namespace lumora::test {

// What a window's renderer means to the game without a window: the scene counts as drawn, so the work
// that only changes the picture runs (labels held upright, idle tweens, flying icons, floating texts).
// A picture asked of it is refused, as on a platform that cannot render.
class StandInRenderer final : public Renderer {
 public:
  bool RenderCamera(const Camera&, int, int, std::vector<uint8_t>&) override { return false; }
};

// The stand-in attached to the installed services for the life of the scope.
class DrawnScope {
 public:
  DrawnScope() : previous_(Services::Current().renderer) { Services::Current().renderer = &renderer_; }
  ~DrawnScope() { Services::Current().renderer = previous_; }
  DrawnScope(const DrawnScope&) = delete;
  DrawnScope& operator=(const DrawnScope&) = delete;

 private:
  StandInRenderer renderer_;
  Renderer* previous_;
};

}  // namespace lumora::test
