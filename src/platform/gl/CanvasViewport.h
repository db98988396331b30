#pragma once

#include "engine/Math.h"

namespace lumora {

// How the 1080 x 1920 reference canvas sits in the drawable: scaled uniformly to fit and centred, so a
// window of another shape letterboxes the UI while the 3D view fills it all.
struct CanvasViewport {
  int drawableWidth = 1;
  int drawableHeight = 1;
  float scale = 1.0f;    // drawable pixels per canvas unit
  float offsetX = 0.0f;  // drawable pixels from the left edge to the canvas' left edge
  float offsetY = 0.0f;  // drawable pixels from the bottom edge to the canvas' bottom edge

  static CanvasViewport Fit(int drawableWidth, int drawableHeight);

  // A point in window coordinates (origin top-left, in the window's own units, which differ from drawable
  // pixels on high-density screens) to canvas units (origin lower-left).
  Vec2 WindowToCanvas(Vec2 windowPoint, Vec2 windowSize) const;
  // Canvas units to drawable pixels, origin lower-left.
  Vec2 CanvasToDrawable(Vec2 canvasPoint) const;
};

}  // namespace lumora
