#pragma once

// The scene's tween engine, behind the Tweens functions and TweenHandle. Not for game code.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace lumora {
class GameObject;
class Scene;
class Transform;
}  // namespace lumora

namespace lumora::detail {

inline constexpr int kPathResolution = 10;  // samples per path segment

enum class TweenKind : uint8_t {
  Scale,
  LocalMove,
  Move,
  LocalRotate,
  Rotate,
  PunchScale,
  PunchPosition,
  PunchRotation,
  ShakePosition,
  ShakeScale,
  ShakeRotation,
  LocalPath,
  Path,
  Float,
  Call,
  Sequence
};

// A tween or a callback on a sequence's timeline. generation 0 marks a callback.
struct SequenceItem {
  uint32_t slot = 0;
  uint32_t generation = 0;
  double start = 0.0;
  double span = 0.0;
  std::function<void()> callback;
};

struct Tween {
  static constexpr uint32_t kNoParent = UINT32_MAX;

  uint32_t slot = 0;
  uint32_t generation = 0;
  bool alive = false;
  bool started = false;
  bool unscaled = false;
  bool fadeOut = true;
  bool completing = false;  // a callback asking to complete it again is not heard
  bool inclusive = true;    // sequence: the next forward move also takes what sits exactly at its start
  TweenKind kind = TweenKind::Float;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  int loops = 1;
  int vibrato = 10;
  float duration = 0.0f;
  float delay = 0.0f;
  float elasticity = 1.0f;
  float randomness = 90.0f;
  uint32_t parent = kNoParent;
  uint32_t seed = 1;
  uint64_t serial = 0;
  uint64_t createdFrame = 0;
  uint64_t loadCount = 0;
  double elapsed = 0.0;
  int8_t onlyMovesTransforms = -1;  // -1: not yet known
  // An endless tween that only moves transforms, put aside while nobody draws: its time is taken up
  // again from the engine's clock once someone does.
  bool idle = false;
  double idleSince = 0.0;

  Transform* target = nullptr;
  GameObject* owner = nullptr;  // the target's object, compared by address only
  GameObject* link = nullptr;

  Vec3 to{0.0f};
  Vec3 from{0.0f};
  Quat fromRotation = QuatIdentity();
  Quat toRotation = QuatIdentity();
  float floatFrom = 0.0f;
  float floatTo = 0.0f;
  std::vector<Vec3> points;    // path: start and waypoints; shake: the jolts
  std::vector<float> lengths;  // path: arc length at each sample

  // Sequence timeline
  std::vector<SequenceItem> items;
  double timelineDuration = 0.0;
  double lastStart = 0.0;
  double position = 0.0;
  int64_t loop = 0;

  std::function<void(float)> setter;
  std::function<void()> call;
  std::function<void()> onComplete;
};

class TweenEngine : public std::enable_shared_from_this<TweenEngine> {
 public:
  explicit TweenEngine(Scene& scene);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The scene's engine, made and hooked into the scene on first use.
  static std::shared_ptr<TweenEngine> For(Scene& scene);
  static TweenEngine* Find(const Scene& scene);
  // The live engine and tween a handle names, or nullptr.
  static Tween* Resolve(const TweenHandle& handle, std::shared_ptr<TweenEngine>& engine);

  // A new idle tween; refused (nullptr) when the target's object is being destroyed.
  Tween* Create(TweenKind kind, Transform* target, float duration);
  TweenHandle HandleOf(const Tween& tween);

  void Kill(Tween& tween, bool complete);
  int KillTarget(const Transform& target, bool complete);
  int ActiveCount() const;

  // Timing may change only while a tween is on its own.
  static bool CanRetime(const Tween& tween);
  bool Add(Tween& sequence, double at, const TweenHandle& child, bool join);
  void AddCallback(Tween& sequence, double at, std::function<void()> fn);
  double AppendPosition(const Tween& sequence) const { return sequence.timelineDuration; }
  void ExtendTimeline(Tween& sequence, double seconds);
  bool Accepts(const Tween& sequence) const;

 private:
  void Run();
  void OnObjectDestroyed(GameObject& object);
  bool Live(const Tween& tween) const;
  Tween* Child(const SequenceItem& item);

  void Advance(Tween& tween, double dt);
  void SetIdle(Tween& tween);
  void Wake(Tween& tween);
  void Complete(Tween& tween);
  // No callback anywhere in it, only transforms moved: what only the picture shows.
  bool OnlyMovesTransforms(Tween& tween);
  void Fire(Tween& tween);
  void Die(Tween& tween);
  void Sweep();

  void Apply(Tween& tween, double t);
  void ApplyPhase(Tween& tween, int64_t loop, double progress);
  void Start(Tween& tween);
  void Write(Tween& tween, float eased);
  void MoveTimeline(Tween& sequence, int64_t loop, double position);
  void MoveForward(Tween& sequence, double from, double to);
  void MoveBackward(Tween& sequence, double from, double to);
  void Rewind(Tween& sequence);

  Scene& scene_;
  std::vector<std::unique_ptr<Tween>> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> graveyard_;  // dead slots whose functions may still be running
  int live_ = 0;
  // Time summed over the engine's frames, scaled and unscaled, for idle tweens to take up again.
  double clock_ = 0.0;
  double unscaledClock_ = 0.0;
  // Bumped by every tween made or ended. A frame that found every live tween idle notes it with the
  // scene's load count: until either moves on, a frame with nobody drawing has nothing to do.
  uint64_t changes_ = 0;
  uint64_t quietChanges_ = UINT64_MAX;
  uint64_t quietLoad_ = 0;
  int depth_ = 0;  // > 0 while tween code or a callback of it runs
  uint64_t nextSerial_ = 1;
  uint32_t nextSeed_ = 0x9e3779b9u;

  friend class Pass;
};

}  // namespace lumora::detail
