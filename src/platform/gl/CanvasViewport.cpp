/*
 * Maps points from the window to the canvas and from the canvas to the drawable through one
 * uniform scale and an offset.
 */
#include "platform/gl/CanvasViewport.h"

#include <algorithm>

#include "engine/ui/CanvasScreen.h"

namespace lumora {

CanvasViewport CanvasViewport::Fit(int drawableWidth, int drawableHeight) {
  CanvasViewport v;
  v.drawableWidth = std::max(1, drawableWidth);
  v.drawableHeight = std::max(1, drawableHeight);
  v.scale = ScreenShape::Fit({static_cast<float>(v.drawableWidth), static_cast<float>(v.drawableHeight)})
                .pixelsPerUnit;
  return v;
}

Vec2 CanvasViewport::WindowToCanvas(Vec2 windowPoint, Vec2 windowSize) const {
  const float ratioX = windowSize.x > 0.0f ? static_cast<float>(drawableWidth) / windowSize.x : 1.0f;
  const float ratioY = windowSize.y > 0.0f ? static_cast<float>(drawableHeight) / windowSize.y : 1.0f;
  const float px = windowPoint.x * ratioX;
  // Window y runs down and canvas y runs up, hence the subtraction: with a drawable 2000 pixels
  // high and a window 1000 units high, a point at y 100 lies 2000 - 100 * 2 = 1800 pixels above
  // the bottom.
  const float pyFromBottom = static_cast<float>(drawableHeight) - windowPoint.y * ratioY;
  return {(px - offsetX) / scale, (pyFromBottom - offsetY) / scale};
}

Vec2 CanvasViewport::CanvasToDrawable(Vec2 canvasPoint) const {
  return {offsetX + canvasPoint.x * scale, offsetY + canvasPoint.y * scale};
}

}  // namespace lumora
