#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace lumora {

class GameObject;
class Scene;

// What a renderer asks the game about its look that no scene object says outright: where the view looks
// from when the scene has no camera, the colour behind everything, the colours and stitch rows of named
// pictures, and where a strand runs. The game supplies one; a renderer without one draws plain defaults.
class SceneLook {
 public:
  // A view from `eye` toward `target` with a vertical field of view in degrees.
  struct Framing {
    Vec3 eye{0.0f};
    Vec3 target{0.0f};
    float fovDegrees = 40.0f;
  };

  virtual ~SceneLook() = default;

  // `scene` is null before a scene is shown.
  virtual Framing ViewFor(const Scene* scene, float aspect) const = 0;
  virtual Color Background() const = 0;
  // The colour a picture shows instead of its own, if the game decides it.
  virtual std::optional<Color> SpriteColor(std::string_view sprite) const = 0;
  // The stitch rows a picture shows, or null.
  virtual const std::vector<std::string_view>* SpriteGrid(std::string_view sprite) const = 0;
  // Appends the points of a strand object; false when the game has none for it.
  virtual bool StrandPoints(const GameObject& strand, double time, std::vector<Vec3>& points) const = 0;
};

}  // namespace lumora
