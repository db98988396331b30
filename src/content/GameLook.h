#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/SceneLook.h"

namespace lumora {

// How this game wants its scene looked at: the rotor and its output reel framed on a map, the garment
// framed while knitting, the map's background colour, rope-level pictures in their rope's colour, garment
// icons in their stitch rows, and each reel's strand running from its spool up to the rotor.
class GameLook final : public SceneLook {
 public:
  GameLook();

  Framing ViewFor(const Scene* scene, float aspect) const override;
  Color Background() const override;
  std::optional<Color> SpriteColor(std::string_view sprite) const override;
  const std::vector<std::string_view>* SpriteGrid(std::string_view sprite) const override;
  // The points of an input reel's strand from its spool up to the rotor's top, swaying a little.
  bool StrandPoints(const GameObject& strand, double time, std::vector<Vec3>& points) const override;

 private:
  // Keyed by the garments' own icon names, which live as long as the process.
  std::unordered_map<std::string_view, std::vector<std::string_view>> grids_;
};

}  // namespace lumora
