/*
 * Turns the calls game code makes on tweens into checked requests to the scene's engine. A factory
 * tests its target values, finds or creates the engine, takes a slot from it, fills in the fields
 * its kind of tween reads and returns a weak handle. Setters resolve that handle again on each
 * call and do nothing once the tween is dead. A sequence builder holds the handle of a sequence
 * tween and adds children to its timeline, so building has to finish before the engine first
 * advances it. Non-finite targets are refused with a log line, while bad delays and insert times
 * become 0.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace lumora {

using detail::Tween;
using detail::TweenEngine;
using detail::TweenKind;

// A result below 0 or above 1 carries a tween past one of its end values. At t = 0.5 InBack gives
// 0.25 * (2.70158 * 0.5 - 1.70158), about -0.088, and OutBack gives about 1.088.
float Evaluate(Ease ease, float t) {
  // The negated test also sends a NaN t to 0. Both ends are returned exactly, free of rounding in
  // sin and cos.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float kBack = 1.70158f;
  // Each half of InOutBack is scaled by 0.5, so the constant is enlarged to keep its dip at about
  // 0.1, the same as InBack's.
  constexpr float kBackInOut = kBack * 1.525f;
  const float pi = glm::pi<float>();
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
    case Ease::InFlash:
      return t * t;
    case Ease::OutQuad:
    case Ease::OutFlash:
      return t * (2.0f - t);
    case Ease::InOutQuad:
    case Ease::InOutFlash:
      // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      const float u = 1.0f - t;
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * pi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(pi * t));
    case Ease::InBack:
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      }
      // Here u runs from -1 to 0. At t = 0.5 the bracket is -1 + 2, so the result is 0.5 and joins
      // the first half without a jump.
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
  }
  // Reached only by a value outside the enumerators, which then runs linearly.
  return t;
}

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(Ease e) {
  // Resolve fills this strong reference, which keeps the engine and so the tween valid while it is
  // written to. The other setters rely on the same thing.
  std::shared_ptr<TweenEngine> engine;
  if (Tween* tw = TweenEngine::Resolve(*this, engine)) tw->ease = e;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = TweenEngine::Resolve(*this, engine);
  if (!tw) return *this;
  // A sequence copies the child's span when the child is added, so changing the loops later would
  // put the timeline out of step with it.
  if (!TweenEngine::CanRetime(*tw)) {
    Log::Error("Tween loops cannot change once it is in a sequence");
    return *this;
  }
  if (loops < -1) {
    Log::Error("Tween loops " + std::to_string(loops) + " is not a count: endless");
    loops = -1;
  }
  // A count of 0 would make the span no longer than the delay, leaving no loop to play.
  tw->loops = loops == 0 ? 1 : loops;
  tw->loopType = type;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = TweenEngine::Resolve(*this, engine);
  if (!tw) return *this;
  if (!TweenEngine::CanRetime(*tw)) {
    Log::Error("Tween delay cannot change once it is in a sequence");
    return *this;
  }
  // NaN fails the first test and infinity the second.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::Error("Tween delay " + std::to_string(seconds) + " is not a time: using 0");
    seconds = 0.0f;
  }
  tw->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  std::shared_ptr<TweenEngine> engine;
  if (Tween* tw = TweenEngine::Resolve(*this, engine)) tw->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetLink(GameObject& owner) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = TweenEngine::Resolve(*this, engine);
  if (!tw) return *this;
  // The scene's notice about this object may already have gone out, so a link made now might never
  // end the tween.
  if (owner.IsBeingDestroyed()) {
    Log::Error("Tween linked to " + owner.name() + " while it is being destroyed: killed");
    engine->Kill(*tw, false);
    return *this;
  }
  tw->link = &owner;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  std::shared_ptr<TweenEngine> engine;
  // There is one callback per tween: a second call replaces the first.
  if (Tween* tw = TweenEngine::Resolve(*this, engine)) tw->onComplete = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  std::shared_ptr<TweenEngine> engine;
  if (Tween* tw = TweenEngine::Resolve(*this, engine)) engine->Kill(*tw, complete);
}

// Also false after a scene reload, and still true while the tween's own OnComplete runs.
bool TweenHandle::IsActive() const {
  std::shared_ptr<TweenEngine> engine;
  return TweenEngine::Resolve(*this, engine) != nullptr;
}

// ---------------------------------------------------------------- factories

namespace Tweens {
namespace {

// Infinity is refused like NaN, since either would end up in the transform on the first write.
bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A tween on a transform, or nullptr (with a log line) when the values are not numbers.
Tween* Make(TweenKind kind, Transform& t, const Vec3& to, float duration,
            std::shared_ptr<TweenEngine>& engine) {
  // Checked before the engine is asked for, so a refused tween does not create one for the scene.
  if (!Finite(to)) {
    Log::Error("Tween on " + t.gameObject().name() + " refused: its target value is not a number");
    return nullptr;
  }
  engine = TweenEngine::For(t.gameObject().scene());
  // Create returns null for an object being destroyed. The engine goes out through the parameter
  // so that it is still held when Handle needs it.
  Tween* tw = engine->Create(kind, &t, duration);
  if (tw) tw->to = to;
  return tw;
}

// After a refusal `engine` may be null, which is why the tween is tested first.
TweenHandle Handle(const std::shared_ptr<TweenEngine>& engine, Tween* tw) {
  return tw ? engine->HandleOf(*tw) : TweenHandle{};
}

TweenHandle Simple(TweenKind kind, Transform& t, const Vec3& to, float duration) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = Make(kind, t, to, duration, engine);
  return Handle(engine, tw);
}

TweenHandle Rotation(TweenKind kind, Transform& t, const Vec3& eulerTo, float duration, RotateMode mode) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = Make(kind, t, eulerTo, duration, engine);
  if (tw) {
    // Both forms of the target are kept because Write chooses by mode. Fast turns toward the
    // quaternion; FastBeyond360 interpolates the angles, which keep the whole turns a quaternion
    // loses (800 and 80 degrees are the same orientation).
    tw->rotateMode = mode;
    tw->toRotation = QuatFromEuler(eulerTo);
  }
  return Handle(engine, tw);
}

TweenHandle Punch(TweenKind kind, Transform& t, const Vec3& punch, float duration, int vibrato,
                  float elasticity) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = Make(kind, t, punch, duration, engine);
  if (tw) {
    // Swings a second become a whole number of swings: vibrato 10 over 0.5 s gives 5. The tween's
    // duration is read, not the argument, because Create has already replaced an invalid one by 0.
    tw->vibrato = std::max(1, static_cast<int>(std::lround(std::max(1, vibrato) * tw->duration)));
    tw->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  }
  return Handle(engine, tw);
}

TweenHandle Shake(TweenKind kind, Transform& t, float duration, const Vec3& strength, int vibrato,
                  float randomness, bool fadeOut) {
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = Make(kind, t, strength, duration, engine);
  if (tw) {
    // Unlike in Punch this stays a rate; BuildShake multiplies it by the duration when the tween
    // starts.
    tw->vibrato = std::max(1, vibrato);
    tw->randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    tw->fadeOut = fadeOut;
    // Room for the jolts and the resting points at both ends, so starting allocates nothing.
    // Vibrato 10 over 0.5 s reserves 8 and BuildShake fills 6.
    tw->points.reserve(static_cast<size_t>(std::max(2.0f, tw->vibrato * tw->duration + 1.0f)) + 2);
  }
  return Handle(engine, tw);
}

TweenHandle PathTween(TweenKind kind, Transform& t, std::vector<Vec3> waypoints, float duration) {
  // Each waypoint is tested here because Make sees just the last one, and back() needs a list that
  // is not empty.
  for (const Vec3& p : waypoints)
    if (!Finite(p)) {
      Log::Error("Path tween on " + t.gameObject().name() + " refused: a waypoint is not a number");
      return {};
    }
  if (waypoints.empty()) {
    Log::Error("Path tween on " + t.gameObject().name() + " refused: no waypoints");
    return {};
  }
  std::shared_ptr<TweenEngine> engine;
  Tween* tw = Make(kind, t, waypoints.back(), duration, engine);
  if (!tw) return {};
  // Room for the start point and the arc table, so starting later allocates nothing.
  waypoints.reserve(waypoints.size() + 1);
  tw->points = std::move(waypoints);
  // The start point goes in front later, so there is one segment per waypoint: three waypoints
  // need 3 * kPathResolution samples plus the leading 0.
  tw->lengths.reserve(tw->points.size() * detail::kPathResolution + 1);
  return Handle(engine, tw);
}

}  // namespace

TweenHandle Scale(Transform& t, Vec3 to, float duration) {
  return Simple(TweenKind::Scale, t, to, duration);
}
TweenHandle LocalMove(Transform& t, Vec3 to, float duration) {
  return Simple(TweenKind::LocalMove, t, to, duration);
}
TweenHandle Move(Transform& t, Vec3 worldTo, float duration) {
  return Simple(TweenKind::Move, t, worldTo, duration);
}
TweenHandle LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode) {
  return Rotation(TweenKind::LocalRotate, t, eulerTo, duration, mode);
}
TweenHandle Rotate(Transform& t, Vec3 worldEulerTo, float duration, RotateMode mode) {
  return Rotation(TweenKind::Rotate, t, worldEulerTo, duration, mode);
}

TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(TweenKind::PunchScale, t, punch, duration, vibrato, elasticity);
}
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(TweenKind::PunchPosition, t, punch, duration, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
  return Punch(TweenKind::PunchRotation, t, punchDegrees, duration, vibrato, elasticity);
}

// One strength shakes the three axes alike; the Vec3 form keeps an axis still when its strength is
// 0.
TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato) {
  return Shake(TweenKind::ShakePosition, t, duration, Vec3(strength), vibrato, 90.0f, true);
}
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                          bool fadeOut) {
  return Shake(TweenKind::ShakePosition, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float duration, float strength, int vibrato) {
  return Shake(TweenKind::ShakeScale, t, duration, Vec3(strength), vibrato, 90.0f, true);
}
TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
  return Shake(TweenKind::ShakeScale, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strengthDegrees, int vibrato, float randomness,
                          bool fadeOut) {
  return Shake(TweenKind::ShakeRotation, t, duration, strengthDegrees, vibrato, randomness, fadeOut);
}

TweenHandle LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration) {
  return PathTween(TweenKind::LocalPath, t, std::move(waypoints), duration);
}
TweenHandle Path(Transform& t, std::vector<Vec3> worldWaypoints, float duration) {
  return PathTween(TweenKind::Path, t, std::move(worldWaypoints), duration);
}

TweenHandle To(Scene& scene, float from, float to, float duration, std::function<void(float)> setter) {
  if (!std::isfinite(from) || !std::isfinite(to)) {
    Log::Error("Tween refused: its values are not numbers");
    return {};
  }
  auto engine = TweenEngine::For(scene);
  // Create refuses only on account of a target, and there is none here, so the result needs no
  // null test.
  Tween* tw = engine->Create(TweenKind::Float, nullptr, duration);
  tw->floatFrom = from;
  tw->floatTo = to;
  tw->setter = std::move(setter);
  return engine->HandleOf(*tw);
}

// The tween has length 0, so its delay is its whole span. Even a delay of 0 waits for a later
// frame, because the engine passes over tweens made in the current one. Going through SetDelay
// reuses its check of bad values.
TweenHandle DelayedCall(Scene& scene, float delay, std::function<void()> fn) {
  auto engine = TweenEngine::For(scene);
  Tween* tw = engine->Create(TweenKind::Call, nullptr, 0.0f);
  tw->call = std::move(fn);
  TweenHandle handle = engine->HandleOf(*tw);
  handle.SetDelay(delay);
  return handle;
}

// ---------------------------------------------------------------- sequences

SequenceBuilder Sequence(Scene& scene) {
  auto engine = TweenEngine::For(scene);
  // The duration of 0 plays no part: a sequence's length is its timeline, which grows as items are
  // added.
  Tween* tw = engine->Create(TweenKind::Sequence, nullptr, 0.0f);
  return SequenceBuilder(engine->HandleOf(*tw));
}

SequenceBuilder& SequenceBuilder::Append(TweenHandle tween) {
  std::shared_ptr<TweenEngine> engine;
  // A start of -1 means the current end of the timeline. Appended tweens of 1 s and 0.5 s start at
  // 0 and 1 and make it 1.5 s long.
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->Add(*seq, -1.0, tween, false);
  return *this;
}

SequenceBuilder& SequenceBuilder::Insert(float atTime, TweenHandle tween) {
  // A negative time would be read by Add as "at the end", so it must not get through.
  if (!(atTime >= 0.0f) || !std::isfinite(atTime)) {
    Log::Error("Tween sequence insert at " + std::to_string(atTime) + " is not a time: at 0");
    atTime = 0.0f;
  }
  std::shared_ptr<TweenEngine> engine;
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->Add(*seq, atTime, tween, false);
  return *this;
}

SequenceBuilder& SequenceBuilder::Join(TweenHandle tween) {
  std::shared_ptr<TweenEngine> engine;
  // The 0.0 is ignored: Add uses the start of the last tween added, by Insert as well as by
  // Append. After appends of 1 s and 0.5 s, a joined 2 s tween starts at 1 and stretches the
  // timeline to 3 s.
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->Add(*seq, 0.0, tween, true);
  return *this;
}

SequenceBuilder& SequenceBuilder::AppendInterval(float seconds) {
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::Error("Tween sequence interval " + std::to_string(seconds) + " is not a time: ignored");
    return *this;
  }
  std::shared_ptr<TweenEngine> engine;
  // Adds empty time without moving the join point, so a Join after it still lines up with the
  // tween before the interval.
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->ExtendTimeline(*seq, seconds);
  return *this;
}

SequenceBuilder& SequenceBuilder::AppendCallback(std::function<void()> fn) {
  std::shared_ptr<TweenEngine> engine;
  // The callback takes no time, so a tween appended next starts at the same moment.
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->AddCallback(*seq, -1.0, std::move(fn));
  return *this;
}

SequenceBuilder& SequenceBuilder::InsertCallback(float atTime, std::function<void()> fn) {
  if (!(atTime >= 0.0f) || !std::isfinite(atTime)) {
    Log::Error("Tween sequence callback at " + std::to_string(atTime) + " is not a time: at 0");
    atTime = 0.0f;
  }
  std::shared_ptr<TweenEngine> engine;
  if (Tween* seq = TweenEngine::Resolve(sequence_, engine)) engine->AddCallback(*seq, atTime, std::move(fn));
  return *this;
}

// Changes nothing, so calling it twice gives two handles to the same sequence.
TweenHandle SequenceBuilder::Build() {
  return sequence_;
}

// ---------------------------------------------------------------- queries

int Kill(Transform& target, bool complete) {
  // Find, not For: asking about a scene without tweens does not create an engine.
  TweenEngine* engine = TweenEngine::Find(target.gameObject().scene());
  return engine ? engine->KillTarget(target, complete) : 0;
}

int ActiveCount(Scene& scene) {
  TweenEngine* engine = TweenEngine::Find(scene);
  return engine ? engine->ActiveCount() : 0;
}

}  // namespace Tweens
}  // namespace lumora
