#include "knitting/KnittingReelPlacer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/MainLevelManager.h"

namespace lumora {

void KnittingReelPlacer::Start() {
  for (const Transform* t = &transform(); t && !canvas_; t = t->parent())
    canvas_ = t->gameObject().GetComponent<Canvas>();
}

void KnittingReelPlacer::Update() {
  if (!Reel) return;
  // Only while the knitting view is the one shown: its camera is then the main one. Finding the camera
  // walks the scene, so the map's frames do not pay for it.
  if (!MainLevelManager::Instance ||
      MainLevelManager::Instance->ActiveSystem() != MainLevelManager::eSystem::KNITTING)
    return;
  const Camera* camera = Camera::Main(scene());
  if (!camera) return;
  // The canvas covers the screen, so canvas units stand for the screen's.
  const Rect canvas =
      canvas_ ? canvas_->CanvasRect() : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  const Vec2 centre = UIRectOf(gameObject()).Center();
  Reel->setPosition(camera->ScreenToWorldPoint(Vec3(centre, Depth), Vec2(canvas.width, canvas.height)));
}

}  // namespace lumora
