#include "knitting/KnittingReelPlacer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

void KnittingReelPlacer::Update() {
  if (!Reel) return;
  // Only while the knitting view is the one shown: its camera is then the main one.
  const Camera* camera = Camera::Main(scene());
  if (!camera) return;
  const Vec2 centre = UIRectOf(gameObject()).Center();
  const Vec2 screen(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
  Reel->setPosition(camera->ScreenToWorldPoint(Vec3(centre, Depth), screen));
}

}  // namespace lumora
