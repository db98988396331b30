#pragma once

#include <cstdint>
#include <vector>

namespace lumora {

class Camera;

// Draws what a camera sees into an off-screen target. A platform without a GPU has none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Renders `camera` once into a width x height target with a depth buffer and reads it back as 8-bit
  // RGBA, rows from the top. False (and `rgba` untouched) when the platform cannot render.
  virtual bool RenderCamera(const Camera& camera, int width, int height, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace lumora
