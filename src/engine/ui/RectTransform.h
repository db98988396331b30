#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

// Rectangle in canvas units: x, y of the lower-left corner, width, height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

// The root of a UI tree, laid out on a reference resolution and scaled to the screen. The canvas spans
// the whole screen: at least the reference in both directions, more in one (see CanvasScreen).
class Canvas final : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  int sortingOrder = 0;
  // The whole screen in canvas units, origin lower-left.
  static Rect CanvasRect();
  // The part of it clear of notches, camera holes and the home indicator.
  static Rect SafeRect();
  // Canvases are found through their scene's table, not by walking the scene.
  void OnAttached() override;
  ~Canvas() override;
};

// Placement relative to the parent rectangle: anchors (0..1 of the parent), a pivot, an offset from the
// anchor point and a size added to the anchor span. Canvas units, origin lower-left.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  // Elements whose rectangle is the screen's, whatever their anchors, offsets, sizes and scale say: the whole
  // screen (a popup's dimmed background, wherever the popup was opened), or its safe area (a panel right
  // under the canvas holding what must stay clear of notches and the home indicator).
  enum class Fit { None, Screen, SafeArea };
  Fit fit = Fit::None;

  // Fills the parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  void Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }

  // The rectangle in canvas units, through every RectTransform up to the canvas, with the transforms'
  // local offsets and scales (tweens move and pop UI objects that way). A scale applies about the pivot
  // and shrinks or grows everything under the object too.
  Rect WorldRect() const;
};

// The canvas-unit rectangle of any UI object (one without a RectTransform takes its parent's).
Rect UIRectOf(const GameObject& object);

}  // namespace lumora
