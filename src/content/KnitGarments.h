#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace lumora {

// A garment as a designer draws it: rows of text, top row first, '#' a stitch and '.' a gap.
struct GarmentPattern {
  std::string_view name;
  std::string_view icon;
  std::vector<std::string_view> rows;

  int StitchCount() const;
};

// The garment list, in display order, smallest first.
const std::vector<GarmentPattern>& GarmentPatterns();

// Stitch positions in knitting order, centred on the origin in the XY plane: the bottom row first, each
// row worked the other way from the one below it, as knitting goes back and forth.
std::vector<Vec3> StitchLayout(const GarmentPattern& pattern, float spacing);

// The garment's width and height with stitches `spacing` apart, each stitch taking one cell.
Vec2 StitchExtent(const GarmentPattern& pattern, float spacing);

// How much to scale the garment so it fills `frame` (width, height) as far as its shape allows, but never
// more than `largest` times: small garments grow, large ones shrink to fit. 1 for an empty pattern.
float GarmentFitScale(const GarmentPattern& pattern, float spacing, Vec2 frame, float largest);

}  // namespace lumora
