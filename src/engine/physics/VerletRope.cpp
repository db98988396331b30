/*
 * Simulates a hanging strand on demand. While the rope is enabled and started, only the clock's
 * step count is remembered; asking for the points turns the difference into pending steps and runs
 * them. Each step moves the inner points by their last displacement plus gravity, pins the ends to
 * their transforms, then relaxes the spacing between neighbours. Points and their previous
 * positions are kept in two arrays of equal size, and laying the rope straight makes both equal,
 * which means no velocity.
 */
#include "engine/physics/VerletRope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace lumora {
namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void VerletRope::Start() {
  begun_ = true;
  counting_ = true;
  countedFrom_ = Time::fixedStepCount();
}

void VerletRope::OnEnable() {
  // Before its Start it does not count yet; Start begins the count.
  if (begun_ && !counting_) {
    counting_ = true;
    countedFrom_ = Time::fixedStepCount();
  }
}

void VerletRope::OnDisable() {
  if (!counting_) return;
  // The pending count must be taken while counting_ is still true, since the live span is ignored
  // afterwards.
  heldSteps_ = PendingSteps();
  counting_ = false;
}

int VerletRope::PendingSteps() const {
  const uint64_t now = Time::fixedStepCount();
  // A clock reset under a live rope (a new scene's clock) counts nothing since.
  const uint64_t live = counting_ && now > countedFrom_ ? now - countedFrom_ : 0;
  // One past the limit is enough to signal a gap that is too long: 3 held steps plus 20 live ones
  // give 9, which is above 8.
  const uint64_t cap = kMaxCatchUpSteps + 1;
  return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(heldSteps_) + live, cap));
}

void VerletRope::RunPendingSteps() {
  const int steps = PendingSteps();
  // Both counters restart only after the pending steps have been read, so no step is run twice.
  heldSteps_ = 0;
  countedFrom_ = Time::fixedStepCount();
  if (steps > kMaxCatchUpSteps) {
    // Nobody looked for a while: catching up would only replay what no one saw.
    Step(Time::fixedDeltaTime());
    // The Step above also goes through Prepare, which sizes the points; on an empty rope this call
    // alone would do nothing.
    ResetToStraight();
    return;
  }
  for (int i = 0; i < steps; ++i) Step(Time::fixedDeltaTime());
}

// Must succeed before the points are used in a step. A changed point count discards the current
// motion and lays the rope straight at the new size. Missing ends are logged once per rope.
bool VerletRope::Prepare() {
  if (!startPoint || !endPoint) {
    if (!warnedEnds_) Log::Error("VerletRope on " + gameObject().name() + " has no start or end point");
    warnedEnds_ = true;
    return false;
  }
  // At least two points means at least one segment, so the divisions by the last index never
  // divide by zero.
  const int wanted = std::clamp(pointCount, kMinPoints, kMaxPoints);
  if (static_cast<int>(points_.size()) != wanted) {
    points_.assign(static_cast<size_t>(wanted), Vec3(0.0f));
    previous_.assign(static_cast<size_t>(wanted), Vec3(0.0f));
    ResetToStraight();
  }
  return true;
}

float VerletRope::SafeScale() {
  if (std::isfinite(stretchingScale) && stretchingScale > 0.0f) return stretchingScale;
  if (!warnedScale_)
    Log::Error("VerletRope on " + gameObject().name() + ": stretching scale " +
               std::to_string(stretchingScale) + " is not a positive number, using 1");
  warnedScale_ = true;
  return 1.0f;
}

void VerletRope::ResetToStraight() {
  if (!startPoint || !endPoint || points_.empty()) return;
  const Vec3 a = startPoint->position();
  const Vec3 b = endPoint->position();
  const float last = static_cast<float>(points_.size() - 1);
  for (size_t i = 0; i < points_.size(); ++i) points_[i] = glm::mix(a, b, static_cast<float>(i) / last);
  previous_ = points_;
}

float VerletRope::RestLength() const {
  if (!startPoint || !endPoint) return 0.0f;
  // Same fallback as SafeScale, without the log line, because this method is const and cannot set
  // the warning flag.
  const float scale = std::isfinite(stretchingScale) && stretchingScale > 0.0f ? stretchingScale : 1.0f;
  return glm::length(endPoint->position() - startPoint->position()) * scale;
}

float VerletRope::CurrentLength() const {
  float total = 0.0f;
  for (size_t i = 1; i < points_.size(); ++i) total += glm::length(points_[i] - points_[i - 1]);
  return total;
}

void VerletRope::Step(float dt) {
  if (!Prepare()) return;
  const Vec3 a = startPoint->position();
  const Vec3 b = endPoint->position();
  if (!Finite(a) || !Finite(b) || !(dt > 0.0f) || !std::isfinite(dt)) return;
  // A damping that is not finite counts as 1, so all velocity is kept.
  const float keep = std::clamp(std::isfinite(damping) ? damping : 1.0f, 0.0f, 1.0f);
  const Vec3 pull = Finite(gravity) ? gravity * dt * dt : Vec3(0.0f);
  const size_t last = points_.size() - 1;
  for (size_t i = 1; i < last; ++i) {
    // Velocity is the distance moved in the last step: a point that moved 0.1 carries on by 0.098
    // at a damping of 0.98.
    const Vec3 velocity = (points_[i] - previous_[i]) * keep;
    previous_[i] = points_[i];
    points_[i] += velocity + pull;
  }
  // Writing the ends into both arrays leaves them without velocity, and it has to precede
  // Constrain, which measures from them.
  points_[0] = previous_[0] = a;
  points_[last] = previous_[last] = b;
  // Twelve points make eleven segments, so ends 11 apart at scale 1 give a spacing of 1.
  Constrain(glm::length(b - a) * SafeScale() / static_cast<float>(last));
  for (const Vec3& p : points_)
    if (!Finite(p)) {
      // Nothing sane left to integrate from: start over at rest rather than spread the damage.
      ResetToStraight();
      return;
    }
}

// Each pass pulls neighbours toward the rest spacing; pinned ends do not move, so their partner takes the
// whole correction.
void VerletRope::Constrain(float segmentLength) {
  const size_t last = points_.size() - 1;
  for (int pass = 0; pass < std::clamp(iterations, 1, 64); ++pass) {
    for (size_t i = 0; i < last; ++i) {
      const Vec3 delta = points_[i + 1] - points_[i];
      const float length = glm::length(delta);
      // Points that coincide give no direction to push along, and dividing by their distance would
      // produce values that are not finite.
      if (length < 1e-6f) continue;
      // With a gap of 2 and a spacing of 1.5 the factor is 0.25, a correction 0.5 long. It turns
      // negative when the gap is too short, which pushes the points apart.
      const Vec3 correction = delta * ((length - segmentLength) / length);
      const bool pinnedA = i == 0;
      const bool pinnedB = i + 1 == last;
      if (pinnedA && pinnedB) continue;
      if (pinnedA)
        points_[i + 1] -= correction;
      else if (pinnedB)
        points_[i] += correction;
      else {
        // Two free points share the correction equally, so their midpoint stays where it was.
        points_[i] += correction * 0.5f;
        points_[i + 1] -= correction * 0.5f;
      }
    }
  }
}

}  // namespace lumora
