/*
 * Launches a burst of pooled icons and moves them leg by leg until they reach the target. Flow
 * recalls earlier icons, draws a random burst point for each new one and starts its first leg;
 * Update then steps each icon, and Step either continues the leg, begins one to the final target
 * or reports arrival. Arrived icons are deactivated and go back to the pool. Both Start and Flow
 * prepare the pool, so either may come first.
 */
#include "presentation/ObjectFlow.h"

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/services/Services.h"

namespace lumora {

void FlowObject::Init(const Vec3& start, const Vec3& legTarget, float duration, const Curve& legCurveX,
                      const Curve& legCurveY) {
  startTime = 0.0f;
  startPosition = start;
  target = legTarget;
  // Flow and Step move the object to the start point before calling, so both ways of measuring the
  // offset agree. Step scales this offset by the curves.
  direction = transform ? legTarget - transform->position() : legTarget - start;
  speed = duration;
  curveX = &legCurveX;
  curveY = &legCurveY;
}

namespace {

// Objects fly in the x/y plane and keep their depth, so arrival is judged there: a flow started from a
// screen point that carries the camera's depth would otherwise never arrive and stay at its target.
float PlaneDistance(const Vec3& a, const Vec3& b) {
  return glm::distance(Vec2(a.x, a.y), Vec2(b.x, b.y));
}

}  // namespace

float ObjectFlow::Duration(float speed) {
  // Speed here means legs per second, whatever the distance: 4 gives 0.25 s. Zero or less gives 0,
  // which Step treats as a leg finished at once.
  return speed > 0.0f ? 1.0f / speed : 0.0f;
}

void ObjectFlow::Start() {
  EnsurePool();
  if (!Target) Log::Error("ObjectFlow: no Target on " + gameObject().name() + "; objects fly back to it");
  if (MinSpeed <= 0.0f || MaxSpeed <= 0.0f || ExplosionSpeed <= 0.0f)
    Log::Error("ObjectFlow: a speed on " + gameObject().name() + " is not above 0; those legs end at once");
}

void ObjectFlow::EnsurePool() {
  if (poolReady_) return;
  poolReady_ = true;
  // The seed is read only on this first pass; changing it later has no effect.
  random_ = SeededRandom(Seed);
  pool = ObjectPool<FlowObject>([this] { return MakeFlowObject(); });
  if (Amount > 0) {
    pool.Reserve(static_cast<size_t>(Amount));
    flowObjects.reserve(static_cast<size_t>(Amount));
  }
}

FlowObject ObjectFlow::MakeFlowObject() {
  FlowObject made;
  // An empty object has no transform, and Flow skips it.
  if (!Projectile) return made;
  made.transform = &scene().Instantiate(*Projectile, &gameObject()).transform();
  return made;
}

Vec3 ObjectFlow::TargetPosition() const {
  return Target ? Target->position() : transform().position();
}

// The pool receives a copy, so the caller must drop its own entry or the icon would be in two
// places.
void ObjectFlow::Park(FlowObject& object) {
  if (object.transform) object.transform->gameObject().SetActive(false);
  pool.Return(object);
}

void ObjectFlow::Flow() {
  EnsurePool();
  for (FlowObject& object : flowObjects) Park(object);
  flowObjects.clear();
  // The icons fly only to be seen: with nobody drawing, the flow is over as soon as it starts.
  if (!Services::Drawn()) {
    flowing = false;
    return;
  }
  if (!Projectile && Amount > 0) Log::Error("ObjectFlow: no Projectile on " + gameObject().name());
  if (Amount > 0) {
    flowObjects.reserve(static_cast<size_t>(Amount));
    pool.Reserve(static_cast<size_t>(Amount));
  }
  const Vec3 origin = transform().position();
  for (int i = 0; i < Amount; ++i) {
    // Separate statements fix the order of the draws, x before y, so a seed repeats the same
    // burst. The points fill a square, not a circle.
    const float rx = random_.Range(-SpreadRadius, SpreadRadius);
    const float ry = random_.Range(-SpreadRadius, SpreadRadius);
    FlowObject object = pool.Get();
    if (!object.transform) continue;
    object.transform->gameObject().SetActive(true);
    object.transform->setPosition(origin);
    object.Init(origin, origin + Vec3(rx, ry, 0.0f), Duration(ExplosionSpeed), ExplosionCurveX,
                ExplosionCurveY);
    flowObjects.push_back(object);
  }
  flowing = true;
}

bool ObjectFlow::Step(FlowObject& object, float dt, const Vec3& finalTarget) {
  if (!object.transform) return false;
  // With a duration of 0.25 s and a frame of 0.05 s, progress grows by 0.2.
  object.startTime = object.speed > 0.0f ? object.startTime + dt / object.speed : 1.0f;
  const float p = Clamp01(object.startTime);
  const Vec3 now = object.transform->position();
  const Vec3 next(object.startPosition.x + object.curveX->Evaluate(p) * object.direction.x,
                  object.startPosition.y + object.curveY->Evaluate(p) * object.direction.y, now.z);
  object.transform->setPosition(next);
  if (PlaneDistance(next, object.target) >= kArrivalDistance) return true;
  // A leg that ended near the final target was the last one. If the target has moved away
  // meanwhile, another leg follows it.
  if (PlaneDistance(object.target, finalTarget) < kArrivalDistance) return false;
  // The higher speed gives the shorter time, so it comes first: the defaults yield 0.5 to 1 s.
  object.Init(next, finalTarget, random_.Range(Duration(MaxSpeed), Duration(MinSpeed)), FlowCurveX,
              FlowCurveY);
  return true;
}

void ObjectFlow::Update() {
  if (!flowing) return;
  const float dt = Time::deltaTime();
  const Vec3 finalTarget = TargetPosition();
  // Compacts in place so the list keeps its order and its storage.
  size_t kept = 0;
  for (size_t i = 0; i < flowObjects.size(); ++i) {
    FlowObject object = flowObjects[i];
    if (Step(object, dt, finalTarget)) {
      // The write index never passes the read index, so no unread entry is overwritten: if the
      // first of two arrives, the second moves to slot 0.
      flowObjects[kept++] = object;
    } else {
      Park(object);
    }
  }
  flowObjects.resize(kept);
  if (flowObjects.empty()) flowing = false;
}

}  // namespace lumora
