#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

namespace lumora {
namespace {

Rect ParentRect(const GameObject& object) {
  const GameObject* p = object.parent();
  if (!p) return Canvas().CanvasRect();
  if (p->GetComponent<Canvas>()) return p->GetComponent<Canvas>()->CanvasRect();
  return UIRectOf(*p);
}

}  // namespace

Rect RectTransform::WorldRect() const {
  const Rect parent = ParentRect(gameObject());
  const float minX = parent.x + parent.width * anchorMin.x;
  const float maxX = parent.x + parent.width * anchorMax.x;
  const float minY = parent.y + parent.height * anchorMin.y;
  const float maxY = parent.y + parent.height * anchorMax.y;
  const Vec3 scale = gameObject().transform().localScale();
  const Vec3 offset = gameObject().transform().localPosition();
  const float width = (maxX - minX + sizeDelta.x) * scale.x;
  const float height = (maxY - minY + sizeDelta.y) * scale.y;
  // The anchor reference point sits between the anchors, weighted by the pivot.
  const float refX = minX + (maxX - minX) * pivot.x + anchoredPosition.x + offset.x;
  const float refY = minY + (maxY - minY) * pivot.y + anchoredPosition.y + offset.y;
  return {refX - width * pivot.x, refY - height * pivot.y, width, height};
}

Rect UIRectOf(const GameObject& object) {
  if (const auto* rt = object.GetComponent<RectTransform>()) return rt->WorldRect();
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->CanvasRect();
  return ParentRect(object);
}

}  // namespace lumora
