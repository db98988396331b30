/*
 * Fits the canvas to a screen's pixels and insets, and maps canvas rectangles to pixels counted
 * from the top.
 */
#include "engine/ui/CanvasScreen.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {

float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

ScreenShape ScreenShape::Fit(Vec2 pixels, EdgeInsets inset) {
  ScreenShape s;
  // A floor of one pixel keeps the scale above zero, since sizes and insets are divided by it.
  s.pixels = {std::max(1.0f, Finite(pixels.x, 1.0f)), std::max(1.0f, Finite(pixels.y, 1.0f))};
  // For 1080 x 2400 pixels the ratios are 1 and 1.25; the smaller gives a 1080 x 2400 canvas.
  s.pixelsPerUnit = std::min(s.pixels.x / Canvas::kReferenceWidth, s.pixels.y / Canvas::kReferenceHeight);
  s.size = s.pixels / s.pixelsPerUnit;
  // Never more than 45 % of the screen from one edge: a bad value cannot squeeze the UI to nothing.
  const auto clampInset = [&](float v, float side) {
    return std::clamp(Finite(v, 0.0f), 0.0f, side * 0.45f) / s.pixelsPerUnit;
  };
  const float left = clampInset(inset.left, s.pixels.x);
  const float right = clampInset(inset.right, s.pixels.x);
  const float bottom = clampInset(inset.bottom, s.pixels.y);
  const float top = clampInset(inset.top, s.pixels.y);
  s.safe = {left, bottom, s.size.x - left - right, s.size.y - bottom - top};
  return s;
}

Rect ScreenShape::PixelsFromTop(const Rect& canvas) const {
  const Vec2 low = CanvasToPixels({canvas.x, canvas.y});
  const Vec2 high = CanvasToPixels({canvas.x + canvas.width, canvas.y + canvas.height});
  // Y flips, so the rectangle's upper edge becomes its offset from the top.
  return {low.x, pixels.y - high.y, high.x - low.x, high.y - low.y};
}

}  // namespace lumora
