#include "presentation/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/physics/Camera.h"
#include "engine/ui/CanvasScreen.h"

namespace lumora {
namespace {

constexpr float kDegrees = 57.29578f;
// A subject too close to the camera's plane to measure, or a screen with no free part: left as it was.
constexpr float kMinDepth = 1e-3f;
constexpr float kMinArea = 1.0f;

}  // namespace

Rect CameraFraming::FreeArea(const Rect& screen, const Rect& safe) const {
  const float x0 = std::max(screen.x, safe.x) + SideMargin;
  const float x1 = std::min(screen.x + screen.width, safe.x + safe.width) - SideMargin;
  const float y0 = std::max(screen.y, safe.y) + BottomClearance;
  const float y1 = std::min(screen.y + screen.height, safe.y + safe.height) - TopClearance;
  return {x0, y0, x1 - x0, y1 - y0};
}

CameraFraming::Lens CameraFraming::Fit(const std::vector<Vec3>& subject, const Rect& screen,
                                       const Rect& area) {
  Lens lens;
  // The subject's extent as tangents of the angle off the camera's axis.
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec3& p : subject) {
    if (p.z < kMinDepth) continue;
    const Vec2 t(p.x / p.z, p.y / p.z);
    low = glm::min(low, t);
    high = glm::max(high, t);
  }
  if (low.x > high.x || screen.width < kMinArea || screen.height < kMinArea || area.width < kMinArea ||
      area.height < kMinArea)
    return lens;
  // The free area in -1..1 of the screen.
  const Vec2 areaLow(2.0f * (area.x - screen.x) / screen.width - 1.0f,
                     2.0f * (area.y - screen.y) / screen.height - 1.0f);
  const Vec2 areaHigh(2.0f * (area.x + area.width - screen.x) / screen.width - 1.0f,
                      2.0f * (area.y + area.height - screen.y) / screen.height - 1.0f);
  const float aspect = screen.width / screen.height;
  // The half height (as a tangent) at which the subject just fits each way; the larger one fits both.
  const float byHeight = (high.y - low.y) / (areaHigh.y - areaLow.y);
  const float byWidth = (high.x - low.x) / ((areaHigh.x - areaLow.x) * aspect);
  const float half = std::max({byHeight, byWidth, 1e-4f});
  lens.fieldOfView = 2.0f * std::atan(half) * kDegrees;
  // Centre the subject on the free area.
  const Vec2 halfExtents(half * aspect, half);
  lens.lensShift = (areaLow + areaHigh) * 0.5f - (low + high) * 0.5f / halfExtents;
  return lens;
}

float CameraFraming::KeepWidth(float referenceFieldOfView, float screenAspect) {
  constexpr float kReferenceAspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;
  if (!(screenAspect > 0.0f) || screenAspect >= kReferenceAspect) return referenceFieldOfView;
  const float half = std::tan(referenceFieldOfView / kDegrees * 0.5f) * kReferenceAspect / screenAspect;
  return 2.0f * std::atan(half) * kDegrees;
}

void CameraFraming::Frame() {
  if (!MCamera) return;
  const ScreenShape& screen = CanvasScreen::Current();
  const Rect whole{0.0f, 0.0f, screen.size.x, screen.size.y};
  MCamera->aspect = whole.width / whole.height;
  if (Subject.empty()) {
    if (ReferenceFieldOfView > 0.0f) MCamera->fieldOfView = KeepWidth(ReferenceFieldOfView, MCamera->aspect);
    return;
  }
  const Transform& t = MCamera->transform();
  // The lens the camera holds now stands in the key, so a lens someone else set is fitted again.
  FitInputs inputs{screen.size,      screen.safe,    &t,
                   t.WorldVersion(), Subject.size(), Lens{MCamera->fieldOfView, MCamera->lensShift}};
  if (lastFit_ && *lastFit_ == inputs) return;
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  const Rect area = FreeArea(whole, screen.safe);
  // The subject in the camera's own space.
  const Quat toLocal = glm::inverse(rotation);
  local_.clear();
  for (const Vec3& p : Subject) local_.push_back(toLocal * (p - position));
  const Lens lens = Fit(local_, whole, area);
  MCamera->fieldOfView = lens.fieldOfView;
  MCamera->lensShift = lens.lensShift;
  inputs.lens = lens;
  lastFit_ = inputs;
}

}  // namespace lumora
