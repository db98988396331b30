#pragma once

#include <algorithm>

#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

// Moves by `offset` given in the object's own axes; the distance is in world units.
inline void TranslateSelf(Transform& t, const Vec3& offset) {
  t.setPosition(t.position() + t.rotation() * offset);
}

// UI objects move in canvas units, which is what their local offset is measured in.
inline void TranslateLocal(Transform& t, const Vec3& offset) {
  t.setLocalPosition(t.localPosition() + t.localRotation() * offset);
}

inline void FadeLabel(Text* label, float amount) {
  if (!label) return;
  label->color.a = std::max(0.0f, label->color.a - amount);
}

}  // namespace lumora
