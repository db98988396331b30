#pragma once

#include "engine/Math.h"

namespace lumora {

class Camera;

// Where the 3D view looks from and what lies behind everything.
struct RenderView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Color background{0.2f, 0.2f, 0.25f, 1.0f};

  Mat4 ViewProjection() const { return projection * view; }
  Vec3 Right() const { return Vec3(view[0][0], view[1][0], view[2][0]); }
  Vec3 Up() const { return Vec3(view[0][1], view[1][1], view[2][1]); }
  // From the scene toward the viewer.
  Vec3 Back() const { return Vec3(view[0][2], view[1][2], view[2][2]); }

  // A view from `eye` toward `target` with a vertical field of view in degrees.
  static RenderView LookAt(Vec3 eye, Vec3 target, float fovDegrees, float aspect, Color background);
  // What a scene camera sees at this aspect.
  static RenderView FromCamera(const Camera& camera, float aspect, Color background);
};

}  // namespace lumora
