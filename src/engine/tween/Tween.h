#pragma once

// Tweens: values that move over time on their own, driven once a frame by one engine per scene.
//
// Rules the game can rely on:
// - A tween is created idle and starts counting on the frame after it was made, so setters chained on
//   the handle right away (ease, loops, delay...) always apply. Its start value is read when it starts
//   (after its delay), so tweens appended one after another on the same transform chain naturally.
// - Default ease is OutQuad; sequences default to Linear. Restart loops jump back to the start value,
//   Yoyo loops run every other loop backwards; loops -1 run until killed. OnComplete fires once, after
//   the last loop (never for a tween that is killed without completing, nor for an endless one).
// - Kill(true) jumps to the end value and fires OnComplete; for an endless tween "the end" is the end of
//   its first loop.
// - A tween on a transform dies with its object: the scene tells the engine about every torn-down
//   object, and no tween is created on an object already being destroyed. A scene reload drops every
//   tween made before it. Tweens without a target (To, DelayedCall) can be tied to an object with
//   SetLink so a setter that points into it never runs after it is gone.
// - Handles are weak: every call on a dead tween, or on a default-constructed handle, is a no-op.
// - Tweens handed to a sequence stop running on their own and are driven by its timeline: a child's
//   delay and loops are part of its span on that timeline (endless loops become one loop there), its
//   OnComplete fires each time the timeline passes its end going forward, and a sequence's ease warps
//   its whole timeline. A child's delay and loops are fixed once it is inside; sequence callbacks run
//   going forward only (not while a Yoyo loop plays back).
// - Time is scaled game time unless SetUnscaled. A callback or setter that throws is logged and the
//   engine goes on.
// - Flash eases: InFlash is a quadratic start that snaps into the end (t^2), OutFlash its mirror, and
//   InOutFlash the two halves; they are kept apart from the quadratic eases because content names them.
// - Rotations: RotateMode::Fast turns the short way (quaternion); RotateMode::FastBeyond360 interpolates
//   the Euler angles literally, so a turn to 800 degrees spins more than twice.
// - Steady state (tweens running, none created) allocates nothing per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace lumora {

class GameObject;
class Scene;
class Transform;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InFlash,
  OutFlash,
  InOutFlash
};
enum class LoopType { Restart, Yoyo };
enum class RotateMode { Fast, FastBeyond360 };

// Eased progress for t in 0..1 (clamped); 0 maps to 0 and 1 to 1. Back eases overshoot in between.
float Evaluate(Ease ease, float t);

namespace detail {
class TweenEngine;
}

class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease e);
  // -1: endless. 0 counts as 1.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  // Real time instead of scaled game time (menus that run while the game is paused).
  TweenHandle& SetUnscaled(bool unscaled);
  // Dies with `owner` as a tween on one of its transforms does.
  TweenHandle& SetLink(GameObject& owner);
  TweenHandle& OnComplete(std::function<void()> fn);
  void Kill(bool complete = false);
  bool IsActive() const;

  // Same tween of the same engine.
  bool operator==(const TweenHandle& other) const {
    return slot_ == other.slot_ && generation_ == other.generation_ && !engine_.owner_before(other.engine_) &&
           !other.engine_.owner_before(engine_);
  }

 private:
  friend class detail::TweenEngine;
  TweenHandle(std::weak_ptr<detail::TweenEngine> engine, uint32_t slot, uint32_t generation)
      : engine_(std::move(engine)), slot_(slot), generation_(generation) {}

  std::weak_ptr<detail::TweenEngine> engine_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: never a live tween
};

namespace Tweens {

TweenHandle Scale(Transform& t, Vec3 to, float duration);
TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
TweenHandle Move(Transform& t, Vec3 worldTo, float duration);
TweenHandle LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle Rotate(Transform& t, Vec3 worldEulerTo, float duration, RotateMode mode = RotateMode::Fast);

// Kicks by `punch` and springs back to the start value; vibrato is swings a second, elasticity (0..1)
// how far it swings past the start going back.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato = 10,
                          float elasticity = 1);

// Random jitter around the start value, vibrato jolts a second, back at the start at the end.
// randomness (0..180 degrees) is how far each jolt may turn away from the opposite of the previous one.
TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato = 10);
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, float strength, int vibrato = 10);
TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strengthDegrees, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

// Catmull-Rom through the waypoints from the position the tween starts at, at even speed.
TweenHandle LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration);
TweenHandle Path(Transform& t, std::vector<Vec3> worldWaypoints, float duration);

// A float from `from` to `to` handed to `setter` every frame (fills, colours, alpha).
TweenHandle To(Scene& scene, float from, float to, float duration, std::function<void(float)> setter);
TweenHandle DelayedCall(Scene& scene, float delay, std::function<void()> fn);

// Builds a timeline. Append puts a tween after everything so far, Join beside the last one appended
// (same start), Insert at a fixed time. The sequence is live from the moment it is made; Build hands
// out its handle. Nothing can be added once it has started.
class SequenceBuilder {
 public:
  SequenceBuilder& Append(TweenHandle tween);
  SequenceBuilder& Insert(float atTime, TweenHandle tween);
  SequenceBuilder& Join(TweenHandle tween);
  SequenceBuilder& AppendInterval(float seconds);
  SequenceBuilder& AppendCallback(std::function<void()> fn);
  SequenceBuilder& InsertCallback(float atTime, std::function<void()> fn);
  TweenHandle Build();

 private:
  friend SequenceBuilder Sequence(Scene& scene);
  explicit SequenceBuilder(TweenHandle sequence) : sequence_(std::move(sequence)) {}
  TweenHandle sequence_;
};

SequenceBuilder Sequence(Scene& scene);

// Kills every tween on `target` (inside sequences too); returns how many.
int Kill(Transform& target, bool complete = false);
// Live tweens of the scene, sequences and their children included.
int ActiveCount(Scene& scene);

}  // namespace Tweens
}  // namespace lumora
