#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Ray.h"

namespace lumora {

class Scene;

// A view into the scene from its transform, looking along the transform's forward (+Z) with +Y up.
// Screen points are pixels with the origin at the lower left; a screen point's z is the distance in
// front of the camera along its forward. The matrices are for a GL renderer: view space looks down -Z
// and the projection maps depth to -1..1. The camera's own scale is ignored.
class Camera final : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width / height, for the matrices when no screen size is given
  // Where the view's axis meets the screen, in -1..1 of the screen's width and height from its centre:
  // moves the picture on the screen without turning the camera (a lens shift), so a subject can sit in
  // the middle of the free part of a screen rather than the middle of the screen.
  Vec2 lensShift{0.0f, 0.0f};
  bool isMain = true;

  // Cameras are found through their scene's table, not by walking the scene.
  void OnAttached() override;
  ~Camera() override;

  // The first enabled camera on an active object that is marked main, else the first enabled one.
  static Camera* Main(const Scene& scene);

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect); }
  Mat4 ProjectionMatrix(float screenAspect) const;

  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vec2 screenPixel, Vec2 screenSize) const;
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;

 private:
  // Half extents of the view at one unit in front (perspective) or in world units (orthographic).
  Vec2 HalfExtents(float screenAspect) const;
  static float AspectOf(Vec2 screenSize);
};

}  // namespace lumora
