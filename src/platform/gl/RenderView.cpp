/*
 * Fills in the matrices, eye position and background of a view, from two points or from a scene
 * camera.
 */
#include "platform/gl/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace lumora {

RenderView RenderView::LookAt(Vec3 eye, Vec3 target, float fovDegrees, float aspect, Color background) {
  RenderView v;
  // Up is fixed to +Y, so the line of sight must not be vertical.
  v.view = glm::lookAt(eye, target, Vec3(0, 1, 0));
  // An aspect of zero or less becomes 1.
  v.projection = glm::perspective(glm::radians(fovDegrees), aspect > 0.0f ? aspect : 1.0f, 0.1f, 200.0f);
  v.position = eye;
  v.background = background;
  return v;
}

RenderView RenderView::FromCamera(const Camera& camera, float aspect, Color background) {
  RenderView v;
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix(aspect);
  v.position = camera.transform().position();
  v.background = background;
  return v;
}

}  // namespace lumora
