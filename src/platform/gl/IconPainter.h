#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/SpriteStyles.h"
#include "platform/gl/UiBatch.h"

namespace lumora {

struct IconContext {
  const FontAtlas* atlas = nullptr;
  float pixelsPerUnit = 1.0f;
  double time = 0.0;
  Color color{1, 1, 1, 1};  // the icon's main colour: the rope of a reel, the tint of a plain icon
  float alpha = 1.0f;
  // Rows of '#' and '.', top first: a garment's stitch pattern for its icon.
  const std::vector<std::string_view>* grid = nullptr;
};

// Draws `icon` in a square of side `size` centred on `centre` (canvas units).
void PaintIcon(UiBatch& batch, SpriteIcon icon, Vec2 centre, float size, const IconContext& context);

}  // namespace lumora
