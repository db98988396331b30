#pragma once

#include "engine/Math.h"

namespace lumora {

// How the canvas sits in the drawable: the reference 1080 x 1920 scaled uniformly to fit, and the canvas
// grown in the other direction to cover the whole drawable (see ScreenShape), so its origin is the
// drawable's lower-left corner and nothing is letterboxed.
struct CanvasViewport {
  int drawableWidth = 1;
  int drawableHeight = 1;
  float scale = 1.0f;    // drawable pixels per canvas unit
  float offsetX = 0.0f;  // drawable pixels from the left edge to the canvas' left edge (0: it covers all)
  float offsetY = 0.0f;  // drawable pixels from the bottom edge to the canvas' bottom edge

  static CanvasViewport Fit(int drawableWidth, int drawableHeight);

  // A point in window coordinates (origin top-left, in the window's own units, which differ from drawable
  // pixels on high-density screens) to canvas units (origin lower-left).
  Vec2 WindowToCanvas(Vec2 windowPoint, Vec2 windowSize) const;
  // Canvas units to drawable pixels, origin lower-left.
  Vec2 CanvasToDrawable(Vec2 canvasPoint) const;
};

}  // namespace lumora
