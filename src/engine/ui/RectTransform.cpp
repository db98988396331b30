#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasScreen.h"

namespace lumora {
namespace {

// How an object's own layout units map to canvas units (canvas = origin + scale * local), and its
// rectangle in those units. Scales apply about each object's pivot and reach everything below it.
struct LayoutFrame {
  Vec2 origin{0.0f, 0.0f};
  Vec2 scale{1.0f, 1.0f};
  Rect rect = Canvas::CanvasRect();
};

LayoutFrame FrameOf(const GameObject& object);

LayoutFrame ParentFrame(const GameObject& object) {
  const GameObject* p = object.parent();
  return p ? FrameOf(*p) : LayoutFrame{};
}

// A canvas rectangle in the parent's own units.
LayoutFrame FixedFrame(const LayoutFrame& parent, const Rect& canvas) {
  LayoutFrame frame = parent;
  const Vec2 low = (Vec2(canvas.x, canvas.y) - parent.origin) / parent.scale;
  frame.rect = {low.x, low.y, canvas.width / parent.scale.x, canvas.height / parent.scale.y};
  return frame;
}

LayoutFrame Layout(const RectTransform& rt, const LayoutFrame& parent) {
  if (rt.fit == RectTransform::Fit::Screen) return FixedFrame(parent, Canvas::CanvasRect());
  if (rt.fit == RectTransform::Fit::SafeArea) return FixedFrame(parent, Canvas::SafeRect());
  const Rect& area = parent.rect;
  const float minX = area.x + area.width * rt.anchorMin.x;
  const float maxX = area.x + area.width * rt.anchorMax.x;
  const float minY = area.y + area.height * rt.anchorMin.y;
  const float maxY = area.y + area.height * rt.anchorMax.y;
  const Vec3 offset = rt.transform().localPosition();
  const Vec3 scale3 = rt.transform().localScale();
  const Vec2 scale{scale3.x, scale3.y};
  const Vec2 size{maxX - minX + rt.sizeDelta.x, maxY - minY + rt.sizeDelta.y};
  // The pivot sits at the anchor reference point (between the anchors, weighted by the pivot) plus
  // the offsets; tweens move and pop UI objects through the transform.
  const Vec2 pivot{minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x + offset.x,
                   minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y + offset.y};
  LayoutFrame frame;
  frame.rect = {pivot.x - size.x * rt.pivot.x, pivot.y - size.y * rt.pivot.y, size.x, size.y};
  frame.scale = parent.scale * scale;
  frame.origin = parent.origin + parent.scale * (pivot - scale * pivot);
  return frame;
}

LayoutFrame FrameOf(const GameObject& object) {
  if (object.GetComponent<Canvas>()) return {};
  if (const auto* rt = object.GetComponent<RectTransform>()) return Layout(*rt, ParentFrame(object));
  return ParentFrame(object);
}

Rect ToCanvas(const LayoutFrame& f) {
  Rect r{f.origin.x + f.scale.x * f.rect.x, f.origin.y + f.scale.y * f.rect.y, f.scale.x * f.rect.width,
         f.scale.y * f.rect.height};
  // A mirrored element (negative scale) covers the same ground.
  if (r.width < 0.0f) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0.0f) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

}  // namespace

Rect Canvas::CanvasRect() {
  const Vec2 size = CanvasScreen::Current().size;
  return {0.0f, 0.0f, size.x, size.y};
}

Rect Canvas::SafeRect() {
  return CanvasScreen::Current().safe;
}

void Canvas::OnAttached() {
  scene().uiTables().AddCanvas(*this);
}

Canvas::~Canvas() {
  if (attached()) scene().uiTables().RemoveCanvas(*this);
}

Rect RectTransform::WorldRect() const {
  return ToCanvas(Layout(*this, ParentFrame(gameObject())));
}

Rect UIRectOf(const GameObject& object) {
  return ToCanvas(FrameOf(object));
}

}  // namespace lumora
