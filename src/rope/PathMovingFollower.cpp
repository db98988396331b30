#include "rope/PathMovingFollower.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/path/BezierPath.h"
#include "engine/services/Services.h"

namespace lumora {

void PathMovingFollower::Start() {
  if (!Path) return;
  Mtransform = &transform();
  pathSubscription_ = Path->Subscribe([this] { OnPathChanged(); });
  Offset = Path->ClosestDistance(Mtransform->position());
}

void PathMovingFollower::OnDestroy() {
  // The path is a sibling in the map, torn down in the same pass, so it is still there to ask.
  if (Path && pathSubscription_ != 0) Path->Unsubscribe(pathSubscription_);
  pathSubscription_ = 0;
}

void PathMovingFollower::Move(float amount) {
  if (!Mtransform || !Path) return;
  DistanceTravelled += (Direction >= 0.0f ? 1.0f : -1.0f) * amount * kDistancePerDegree;
  // The path loops, so whole laps change nothing; dropping them keeps the float precise over hours of play.
  // Within a lap the remainder is the distance itself, so it is only taken once a lap is complete.
  const float length = Path->Length();
  if (length > 0.0f && std::abs(DistanceTravelled) >= length)
    DistanceTravelled = std::fmod(DistanceTravelled, length);
  // A walker is only looked at: with nobody drawing, it keeps its count and goes nowhere.
  if (!Services::Drawn()) return;
  Mtransform->setPosition(
      Path->PointAtDistance(Offset + DistanceTravelled, BezierPath::EndOfPath::Loop, pathCursor_));
}

}  // namespace lumora
