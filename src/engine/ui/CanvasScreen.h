#pragma once

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

// Pixels at each edge of the screen that a notch, a camera hole, rounded corners or the home indicator
// take: nothing a finger must reach goes there.
struct EdgeInsets {
  float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
  bool operator==(const EdgeInsets&) const = default;
};

// How the 1080 x 1920 reference canvas meets a real screen, as phone games scale their UI: one factor
// (pixels per canvas unit) that fits the whole reference on the screen, matching its width on shapes
// taller than 9:16 and its height on wider ones. The canvas then spans the whole screen: 1080 units wide
// and taller on a tall phone, 1920 high and wider on a tablet or a desktop window, so elements anchored
// to an edge sit on the real edge and the extra room opens between them.
struct ScreenShape {
  Vec2 pixels{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  float pixelsPerUnit = 1.0f;
  // The canvas in its own units, origin lower-left, and the part of it clear of the insets.
  Vec2 size{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  Rect safe{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};

  // Insets larger than the screen leave at least a sliver in the middle rather than a negative area.
  static ScreenShape Fit(Vec2 pixels, EdgeInsets safePixels = {});

  // Canvas units to pixels and back, both with the origin at the lower left.
  Vec2 CanvasToPixels(Vec2 canvas) const { return canvas * pixelsPerUnit; }
  Vec2 PixelsToCanvas(Vec2 pixel) const { return pixel / pixelsPerUnit; }
  // A canvas rectangle in pixels from the screen's top-left corner (as pages and windows count them).
  Rect PixelsFromTop(const Rect& canvas) const;
};

// The screen the game is shown on now. Each client sets it before the scene's frame from its drawable
// and safe insets (a resized window lays out again on the next frame); the headless game keeps the
// reference 1080 x 1920 unless a test or the driver's `screen` command sets another.
class CanvasScreen {
 public:
  static const ScreenShape& Current() { return current_; }
  static void Set(const ScreenShape& shape) { current_ = shape; }
  static void Reset() { current_ = ScreenShape{}; }

 private:
  static inline ScreenShape current_{};
};

}  // namespace lumora
