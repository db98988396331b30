#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/SeededRandom.h"
#include "presentation/ObjectPool.h"

namespace lumora {

class Transform;

// One flying object and the leg it is on.
struct FlowObject {
  Vec3 target{0.0f};
  Transform* transform = nullptr;
  Vec3 startPosition{0.0f};
  Vec3 direction{0.0f};
  float startTime = 0.0f;  // progress of the current leg, 0 to 1
  const Curve* curveX = nullptr;
  const Curve* curveY = nullptr;
  float speed = 0.0f;  // duration of the current leg in seconds

  void Init(const Vec3& start, const Vec3& legTarget, float duration, const Curve& legCurveX,
            const Curve& legCurveY);
};

// Flying icons: a burst of objects that spread out around the flow, then fly to `Target` and vanish.
class ObjectFlow final : public Component {
 public:
  // An object this close to a leg's end has arrived; canvas units.
  static constexpr float kArrivalDistance = 10.0f;

  const Prefab* Projectile = nullptr;
  int Amount = 10;
  float MinSpeed = 1.0f;
  float MaxSpeed = 2.0f;
  float ExplosionSpeed = 4.0f;
  float SpreadRadius = 100.0f;
  Curve ExplosionCurveX = Curve::EaseOut();
  Curve ExplosionCurveY = Curve::EaseOut();
  Transform* Target = nullptr;
  Curve FlowCurveX = Curve::Linear();
  Curve FlowCurveY = Curve::EaseOut();
  std::vector<FlowObject> flowObjects;
  // The burst points and flight times come from this seed; read before the first frame.
  uint64_t Seed = 0xF10Full;

  void Start() override;
  void Update() override;

  // Starts a flow of `Amount` objects, taking back everything still in the air.
  void Flow();

  bool IsFlowing() const { return flowing; }
  size_t PooledCount() const { return pool.CountInactive(); }

 private:
  void EnsurePool();
  FlowObject MakeFlowObject();
  void Park(FlowObject& object);
  // Advances one object; false when it has arrived for good.
  bool Step(FlowObject& object, float dt, const Vec3& finalTarget);
  Vec3 TargetPosition() const;
  static float Duration(float speed);

  bool flowing = false;
  ObjectPool<FlowObject> pool;
  SeededRandom random_;
  bool poolReady_ = false;
};

}  // namespace lumora
