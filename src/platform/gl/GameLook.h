#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "platform/gl/RenderView.h"

namespace lumora {

class GameObject;
class GlRenderer;
class Scene;

// What the renderer needs to know about this game that no scene object says outright: where the view
// looks from in each mode, the map's background colour, the colours of rope-level pictures, the stitch
// rows of garment icons, and where each reel's strand runs.
class GameLook {
 public:
  // Hooks every piece of `renderer` that asks the game something up to this object; it must outlive them.
  void Attach(GlRenderer& renderer);

  // The view when the scene has no camera: the rotor and its output reel, or the garment being knitted.
  RenderView ViewFor(const Scene& scene, float aspect) const;
  Color Background() const;
  std::optional<Color> SpriteColor(std::string_view sprite) const;
  const std::vector<std::string_view>* SpriteGrid(std::string_view sprite);
  // The points of an input reel's strand from its spool up to the rotor's top, swaying a little.
  static bool StrandPoints(const GameObject& strand, double time, std::vector<Vec3>& points);

 private:
  // Keyed by the garments' own icon names, which live as long as the process.
  std::unordered_map<std::string_view, std::vector<std::string_view>> grids_;
  bool gridsBuilt_ = false;
};

}  // namespace lumora
