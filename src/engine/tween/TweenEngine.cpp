/*
 * Runs one scene's tweens out of a pool of reusable slots, each guarded by a generation number
 * that handles and sequence items carry. Once a frame Run steps the tweens that have no parent:
 * Advance adds time, Apply turns it into a loop and a progress, ApplyPhase eases that, and Write
 * sets the transform or calls the setter. A sequence moves its timeline instead, which calls Apply
 * on its children. Game functions run in the middle of this and may kill or create tweens, so
 * liveness is checked again after them, and dead slots are not reused until the outermost Pass
 * ends.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/services/Services.h"

namespace lumora::detail {

// Keeps freed tweens' functions alive while tween code (and the callbacks it runs) is on the stack.
class Pass {
 public:
  explicit Pass(TweenEngine& engine) : engine_(engine) { ++engine_.depth_; }
  ~Pass() {
    // Passes nest when a callback kills another tween. Sweeping before the outermost one ends
    // could destroy a std::function that is still running.
    if (--engine_.depth_ == 0) engine_.Sweep();
  }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

 private:
  TweenEngine& engine_;
};

namespace {

// Bounds the work of one MoveTimeline call when a short looping sequence has a long stretch of
// time to catch up.
constexpr int64_t kMaxLoopsPerStep = 1000;

// Holds no ownership: For adds an engine and the engine's destructor takes it out.
std::vector<TweenEngine*>& Registry() {
  static std::vector<TweenEngine*> engines;
  return engines;
}

// An empty function is skipped. Exceptions stop here, so one failing callback does not keep the
// remaining tweens from being stepped.
template <class F, class... Args>
void Invoke(const F& fn, const char* what, Args... args) {
  if (!fn) return;
  try {
    fn(args...);
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween ") + what + " threw: " + e.what());
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " threw");
  }
}

double LoopLength(const Tween& tw) {
  return tw.kind == TweenKind::Sequence ? tw.timelineDuration : static_cast<double>(tw.duration);
}

// The delay counts once, not per loop: delay 0.5, length 1 and 3 loops give 3.5. An endless tween
// never reaches infinity, so its ending is handled apart from this.
double Span(const Tween& tw) {
  if (tw.loops < 0) return std::numeric_limits<double>::infinity();
  return tw.delay + LoopLength(tw) * tw.loops;
}

// Loops count from 0, so a Yoyo plays 0, 2 and 4 forward and 1, 3 and 5 back.
bool Backwards(const Tween& tw, int64_t loop) {
  return tw.loopType == LoopType::Yoyo && (loop % 2) != 0;
}

// t is not clamped, so Back eases can turn past the target: a 90 degree turn at 1.1 reaches 99
// degrees.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat rel = glm::inverse(a) * b;
  // A quaternion and its negation are the same orientation; a w of at least 0 picks the turn of
  // 180 degrees or less.
  if (rel.w < 0.0f) rel = -rel;
  const float half = std::acos(std::clamp(rel.w, -1.0f, 1.0f));
  const float s = std::sin(half);
  // Nearly equal rotations have no usable axis, and the division by s would blow up.
  if (s < 1e-6f) return a;
  const Vec3 axis = Vec3(rel.x, rel.y, rel.z) / s;
  return glm::normalize(a * glm::angleAxis(2.0f * half * t, axis));
}

// Decaying swings: `swings` lobes over 0..1, the ones going back scaled by elasticity.
float PunchCurve(float t, int swings, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  // With 5 swings and elasticity 0.5, t = 0.1 gives 1 * 0.9 = 0.9, and t = 0.3 gives -1 * 0.5 *
  // 0.7 = -0.35.
  const float wave = std::sin(glm::pi<float>() * static_cast<float>(swings) * t);
  return (wave < 0.0f ? wave * elasticity : wave) * (1.0f - t);
}

// At least 2, so that one jolt lies between the two resting points.
int Jolts(float duration, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * duration)));
}

// A xorshift step. A state of 0 would stay 0 for ever, so the state has to start from something
// else.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// The top 24 bits fit a float exactly, so the result can be 0 but never 1.
float Random01(uint32_t& state) {
  return static_cast<float>(NextRandom(state) >> 8) / static_cast<float>(1u << 24);
}

// Jolt directions turn away from the opposite of the previous one by up to `randomness` degrees, within
// the axes the strength uses; magnitudes fade toward the end when asked.
void BuildShake(Tween& tw) {
  const int n = Jolts(tw.duration, tw.vibrato);
  const Vec3 mask(tw.to.x != 0.0f ? 1.0f : 0.0f, tw.to.y != 0.0f ? 1.0f : 0.0f,
                  tw.to.z != 0.0f ? 1.0f : 0.0f);
  // clear() keeps the capacity that was reserved when the tween was made.
  tw.points.clear();
  tw.points.push_back(Vec3(0.0f));
  Vec3 dir(0.0f);
  for (int i = 1; i < n; ++i) {
    Vec3 u = (Vec3(Random01(tw.seed), Random01(tw.seed), Random01(tw.seed)) * 2.0f - 1.0f) * mask;
    if (glm::length(u) < 1e-4f) u = mask;
    u = glm::normalize(u);
    if (glm::length(dir) > 0.0f) {
      const Vec3 back = -dir;
      const Vec3 axis = glm::cross(back, u);
      const float angle = Random01(tw.seed) * tw.randomness;
      // The random `u` just chooses the plane to turn in. With strength on a single axis `u` and
      // `back` are parallel, so the jolts simply change sign each time.
      u = glm::length(axis) < 1e-4f
              ? back
              : glm::normalize(glm::angleAxis(glm::radians(angle), glm::normalize(axis)) * back);
    }
    dir = u;
    // With n = 5 the four jolts get 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float fade = tw.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    tw.points.push_back(dir * glm::abs(tw.to) * fade);
  }
  tw.points.push_back(Vec3(0.0f));
}

Vec3 ShakeAt(const Tween& tw, float t) {
  if (tw.points.size() < 2) return Vec3(0.0f);
  // With 6 points, t = 0.3 gives x = 1.5, halfway between points 1 and 2. The index stops at size
  // - 2, so t = 1 reads the last point as the end of a segment.
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(tw.points.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), tw.points.size() - 2);
  return glm::mix(tw.points[i], tw.points[i + 1], x - static_cast<float>(i));
}

// Passes through p1 at t = 0 and p2 at t = 1. The outer points shape the tangents, which is (p2 -
// p0) / 2 at p1.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The first and last segments lack an outer neighbour, so one is mirrored across the end point. A
// path of two points, 0 and 1, thus uses -1, 0, 1, 2 and runs straight. `segment` has to be below
// the last index.
Vec3 PathPoint(const std::vector<Vec3>& p, size_t segment, float t) {
  const size_t last = p.size() - 1;
  const Vec3& a = p[segment];
  const Vec3& b = p[segment + 1];
  const Vec3 before = segment == 0 ? 2.0f * a - b : p[segment - 1];
  const Vec3 after = segment + 1 == last ? 2.0f * b - a : p[segment + 2];
  return CatmullRom(before, a, b, after, t);
}

// Entry s * kPathResolution + k is the distance travelled at sample k of segment s. PathAt depends
// on this layout to turn an index back into a segment.
void BuildPathTable(Tween& tw) {
  tw.lengths.clear();
  tw.lengths.push_back(0.0f);
  Vec3 prev = tw.points.front();
  float total = 0.0f;
  for (size_t s = 0; s + 1 < tw.points.size(); ++s) {
    for (int k = 1; k <= kPathResolution; ++k) {
      const Vec3 p = PathPoint(tw.points, s, static_cast<float>(k) / kPathResolution);
      total += glm::length(p - prev);
      tw.lengths.push_back(total);
      prev = p;
    }
  }
}

// Even speed: the eased progress is a share of the sampled arc length.
Vec3 PathAt(const Tween& tw, float t) {
  if (tw.points.size() < 2 || tw.lengths.size() < 2)
    return tw.points.empty() ? Vec3(0.0f) : tw.points.front();
  const float total = tw.lengths.back();
  if (total <= 0.0f) return tw.points.front();
  // The clamp makes an overshooting ease rest at the ends of the path.
  const float want = std::clamp(t, 0.0f, 1.0f) * total;
  // With lengths 0, 1, 3 and want = 2, the search stops at index 2 and frac is 0.5, halfway
  // through the second sample. At the full length it returns end(), and the clamp brings k back to
  // the last sample.
  const auto it = std::upper_bound(tw.lengths.begin(), tw.lengths.end(), want);
  const size_t k = std::clamp<size_t>(static_cast<size_t>(it - tw.lengths.begin()), 1, tw.lengths.size() - 1);
  const float a = tw.lengths[k - 1], b = tw.lengths[k];
  // Samples that coincide have equal lengths, which would divide by zero.
  const float frac = b > a ? (want - a) / (b - a) : 0.0f;
  const size_t sample = k - 1;
  const size_t segment = sample / kPathResolution;
  const float local = (static_cast<float>(sample % kPathResolution) + frac) / kPathResolution;
  return PathPoint(tw.points, segment, local);
}

}  // namespace

TweenEngine::TweenEngine(Scene& scene) : scene_(scene) {
  // Room for 64 deaths between sweeps without allocating.
  graveyard_.reserve(64);
}

TweenEngine::~TweenEngine() {
  // Find follows these raw pointers, so an engine has to leave the list before its memory goes.
  std::erase(Registry(), this);
}

std::shared_ptr<TweenEngine> TweenEngine::For(Scene& scene) {
  // Looking first means the frame system and the destroy listener are added once, however many
  // tweens the scene makes.
  if (TweenEngine* e = Find(scene)) return e->shared_from_this();
  auto engine = std::make_shared<TweenEngine>(scene);
  Registry().push_back(engine.get());
  // The scene's frame systems own the engine, so it goes when the scene does; the listener only looks.
  scene.AddFrameSystem([engine] { engine->Run(); });
  std::weak_ptr<TweenEngine> weak = engine;
  scene.AddDestroyListener([weak](GameObject& object) {
    if (auto e = weak.lock()) e->OnObjectDestroyed(object);
  });
  return engine;
}

TweenEngine* TweenEngine::Find(const Scene& scene) {
  for (TweenEngine* e : Registry())
    if (&e->scene_ == &scene) return e;
  return nullptr;
}

// Fills `engine` so that the caller keeps the tween's storage alive while using it. The slot may
// have gone to another tween since, which the generation reveals.
Tween* TweenEngine::Resolve(const TweenHandle& handle, std::shared_ptr<TweenEngine>& engine) {
  if (handle.generation_ == 0) return nullptr;
  engine = handle.engine_.lock();
  if (!engine || handle.slot_ >= engine->slots_.size()) return nullptr;
  Tween& tw = *engine->slots_[handle.slot_];
  if (tw.generation != handle.generation_ || !engine->Live(tw)) return nullptr;
  return &tw;
}

// A reload changes the scene's load count, so older tweens stop being live at once; Run reclaims
// their slots later.
bool TweenEngine::Live(const Tween& tw) const {
  return tw.alive && tw.loadCount == scene_.LoadCount();
}

// Generation 0 marks a callback item, which has no tween behind it.
Tween* TweenEngine::Child(const SequenceItem& item) {
  if (item.generation == 0 || item.slot >= slots_.size()) return nullptr;
  Tween& tw = *slots_[item.slot];
  return tw.generation == item.generation && Live(tw) ? &tw : nullptr;
}

Tween* TweenEngine::Create(TweenKind kind, Transform* target, float duration) {
  if (target && target->gameObject().IsBeingDestroyed()) {
    Log::Error("Tween on " + target->gameObject().name() + " refused: the object is being destroyed");
    return nullptr;
  }
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Log::Error("Tween duration " + std::to_string(duration) + " is not a time: using 0");
    duration = 0.0f;
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    // Each tween has its own allocation, so references held across a callback survive the growth
    // of slots_.
    slots_.push_back(std::make_unique<Tween>());
  }
  Tween& tw = *slots_[slot];
  // Read before the reset wipes it and raised by one, so handles to the slot's previous tween no
  // longer match. A wrap-around skips 0, the mark of an empty handle.
  const uint32_t generation = tw.generation + 1;
  tw = Tween{};
  tw.generation = generation == 0 ? 1 : generation;
  tw.slot = slot;
  tw.alive = true;
  tw.kind = kind;
  tw.duration = duration;
  tw.target = target;
  tw.owner = target ? &target->gameObject() : nullptr;
  tw.serial = nextSerial_++;
  // The low bit is forced on to keep the shake generator out of its stuck state.
  tw.seed = NextRandom(nextSeed_) | 1u;
  tw.createdFrame = Time::frameCount();
  tw.loadCount = scene_.LoadCount();
  if (kind == TweenKind::Sequence) tw.ease = Ease::Linear;
  ++live_;
  ++changes_;
  return &tw;
}

TweenHandle TweenEngine::HandleOf(const Tween& tween) {
  return TweenHandle(weak_from_this(), tween.slot, tween.generation);
}

int TweenEngine::ActiveCount() const {
  if (live_ == 0) return 0;
  int count = 0;
  // live_ may still count tweens from before a reload, so each slot is asked.
  for (const auto& slot : slots_) count += Live(*slot) ? 1 : 0;
  return count;
}

// ---------------------------------------------------------------- frame

void TweenEngine::Run() {
  // The clocks run even when the rest is skipped, because idle tweens work out their missed time
  // from them.
  clock_ += Time::deltaTime();
  unscaledClock_ += Time::unscaledDeltaTime();
  if (live_ == 0) return;
  const bool drawn = Services::Drawn();
  const uint64_t load = scene_.LoadCount();
  // With nobody drawing, a pass that found the tweens it stepped all idle need not be repeated
  // until one is created or dies, or the scene reloads.
  if (!drawn && quietChanges_ == changes_ && quietLoad_ == load) return;
  Pass pass(*this);
  const uint64_t frame = Time::frameCount();
  const uint64_t changes = changes_;
  bool quiet = true;
  // The count is fixed here. A tween made by a callback may still land in a free slot below it,
  // where the createdFrame test passes over it.
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& tw = *slots_[i];
    if (!tw.alive || tw.parent != Tween::kNoParent) continue;
    if (tw.createdFrame == frame) {
      quiet = false;
      continue;
    }
    // Ended before anything touches its target, which belonged to the earlier load.
    if (tw.loadCount != load) {
      Die(tw);
      continue;
    }
    if (tw.idle) {
      if (!drawn) continue;
      Wake(tw);
    }
    Advance(tw, tw.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    quiet = quiet && tw.alive && tw.idle;
  }
  // Tweens made or ended by callbacks above are looked at next frame.
  if (!drawn && quiet && changes == changes_) {
    quietChanges_ = changes_;
    quietLoad_ = load;
  }
}

void TweenEngine::SetIdle(Tween& tw) {
  tw.idle = true;
  // The clock is the one the tween's own time follows, so a scaled tween does not count time spent
  // paused.
  tw.idleSince = tw.unscaled ? unscaledClock_ : clock_;
}

void TweenEngine::Wake(Tween& tw) {
  tw.idle = false;
  // The frames it sat out, less this one, which Advance adds.
  const double now = tw.unscaled ? unscaledClock_ : clock_;
  const double dt = tw.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Idle since 10.0 and woken at 15.0 in a frame of 0.02, it gains 4.98 here and 0.02 in Advance.
  tw.elapsed += std::max(0.0, now - tw.idleSince - dt);
}

void TweenEngine::Advance(Tween& tw, double dt) {
  // When no time passes, as in a paused game, nothing is written and even a tween that is due
  // waits.
  if (!(dt > 0.0)) return;
  tw.elapsed += dt;
  // Has to come before the Span test: an endless span is infinite, and a length of 0 has no loop
  // to move through.
  if (tw.loops < 0 && LoopLength(tw) <= 0.0 && tw.elapsed >= tw.delay) {
    Log::Error("Endless tween with no length: completed instead");
    Complete(tw);
    return;
  }
  // Durations are floats: a frame that lands on the end up to rounding ends the tween then.
  if (tw.elapsed + 1e-6 >= Span(tw)) {
    Complete(tw);
    return;
  }
  // An endless idle animation with nobody drawing: its time passes, but it moves nothing anyone sees.
  // Past its delay it is set aside until someone draws (only a kill that completes it looks at its time
  // then, and only to ask whether the delay is over).
  if (tw.loops < 0 && !Services::Drawn() && OnlyMovesTransforms(tw)) {
    if (tw.elapsed >= tw.delay && !tw.idle) SetIdle(tw);
    return;
  }
  Apply(tw, tw.elapsed);
}

bool TweenEngine::OnlyMovesTransforms(Tween& tw) {
  // Worked out once and cached, a negative value meaning not known yet. In a sequence each item
  // has to qualify, and a callback item rules the sequence out because its effect is not confined
  // to the picture.
  if (tw.onlyMovesTransforms < 0) {
    bool only = !tw.onComplete && !tw.setter && !tw.call;
    if (tw.kind == TweenKind::Sequence) {
      for (const SequenceItem& item : tw.items) {
        if (!only) break;
        Tween* child = item.generation != 0 && item.slot < slots_.size() ? slots_[item.slot].get() : nullptr;
        only = child && child->generation == item.generation && OnlyMovesTransforms(*child);
      }
    } else {
      only = only && tw.target && tw.kind != TweenKind::Float && tw.kind != TweenKind::Call;
    }
    tw.onlyMovesTransforms = only ? 1 : 0;
  }
  return tw.onlyMovesTransforms == 1;
}

void TweenEngine::Complete(Tween& tw) {
  // A function run from here may call Kill(true) on the same tween; the inner call returns and the
  // outer one finishes the job.
  if (tw.completing) return;
  tw.completing = true;
  if (tw.loops < 0) {
    // An endless tween still waiting out its delay is started first, then taken to the end of loop
    // 0.
    if (tw.elapsed < tw.delay) Apply(tw, tw.delay);
    if (Live(tw)) ApplyPhase(tw, 0, 1.0);
  } else {
    // This is the end of the last loop, which for a Yoyo of two loops is the start value.
    Apply(tw, Span(tw));
  }
  // Fired before Die, so the tween is still active inside its own OnComplete. A setter or callback
  // above may have killed it, and then nothing fires.
  if (Live(tw)) Fire(tw);
  tw.completing = false;
  if (Live(tw)) Die(tw);
}

void TweenEngine::Fire(Tween& tw) {
  const uint32_t generation = tw.generation;
  if (tw.kind == TweenKind::Call) Invoke(tw.call, "call");
  // `call` may have ended the tween, in which case OnComplete does not run.
  if (tw.generation == generation && Live(tw)) Invoke(tw.onComplete, "OnComplete");
}

void TweenEngine::Die(Tween& tw) {
  if (!tw.alive) return;
  // Cleared first, so a repeated call returns at once. Children go down with their sequence
  // without completing, whereas a child that dies alone leaves its time on the timeline as a gap.
  tw.alive = false;
  --live_;
  ++changes_;
  tw.idle = false;
  for (const SequenceItem& item : tw.items)
    if (item.generation != 0 && item.slot < slots_.size()) {
      Tween& child = *slots_[item.slot];
      if (child.generation == item.generation) Die(child);
    }
  graveyard_.push_back(tw.slot);
  if (depth_ == 0) Sweep();
}

// Releases the functions with whatever they captured, then offers the slots to Create. The
// generation is left as it is: until Create raises it, old handles fail on `alive`.
void TweenEngine::Sweep() {
  for (uint32_t slot : graveyard_) {
    Tween& tw = *slots_[slot];
    tw.setter = nullptr;
    tw.call = nullptr;
    tw.onComplete = nullptr;
    tw.items.clear();
    free_.push_back(slot);
  }
  graveyard_.clear();
}

void TweenEngine::Kill(Tween& tw, bool complete) {
  // Keeps the tween's functions in place until this call ends, even when it came from outside a
  // frame.
  Pass pass(*this);
  if (complete && Live(tw)) {
    Complete(tw);
    return;
  }
  Die(tw);
}

int TweenEngine::KillTarget(const Transform& target, bool complete) {
  Pass pass(*this);
  const uint64_t last = nextSerial_;  // tweens made by callbacks of this kill are not part of it
  int killed = 0;
  // Goes by index because completing runs callbacks, and those may grow slots_.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Tween& tw = *slots_[i];
    // A sequence has no target of its own, so it lives on with its remaining items when its
    // children are killed here.
    if (!Live(tw) || tw.target != &target || tw.serial >= last) continue;
    Kill(tw, complete);
    ++killed;
  }
  return killed;
}

void TweenEngine::OnObjectDestroyed(GameObject& object) {
  if (live_ == 0) return;
  Pass pass(*this);
  // Die runs no callbacks and the Pass holds back the sweep, so slots_ cannot change under this
  // loop.
  for (auto& slot : slots_)
    if (slot->alive && (slot->owner == &object || slot->link == &object)) Die(*slot);
}

// ---------------------------------------------------------------- applying

void TweenEngine::Apply(Tween& tw, double t) {
  // A tween that has not started is left alone, so its start value is not read early. One that has
  // started was moved back by a sequence and returns to its start value.
  if (t < tw.delay) {
    if (tw.started) ApplyPhase(tw, 0, 0.0);
    return;
  }
  const double length = LoopLength(tw);
  const double local = t - tw.delay;
  // There is no length to divide by, so the tween goes straight to the end of its last loop.
  if (length <= 0.0) {
    ApplyPhase(tw, tw.loops > 0 ? tw.loops - 1 : 0, 1.0);
    return;
  }
  // With delay 0.5, length 1 and 3 loops, t = 2.25 gives local 1.75, so loop 1 at progress 0.75. A
  // Yoyo plays that loop backwards, at 0.25.
  const double n = std::floor(local / length);
  if (tw.loops >= 0 && n >= tw.loops) {
    ApplyPhase(tw, tw.loops - 1, 1.0);
    return;
  }
  ApplyPhase(tw, static_cast<int64_t>(n), std::clamp((local - n * length) / length, 0.0, 1.0));
}

void TweenEngine::ApplyPhase(Tween& tw, int64_t loop, double progress) {
  // `started` stays set, so the start value is read once and later loops reuse it.
  if (!tw.started) Start(tw);
  // Mirrored before easing, so the way back retraces the same curve.
  const double q = Backwards(tw, loop) ? 1.0 - progress : progress;
  if (tw.kind == TweenKind::Sequence) {
    const double length = tw.timelineDuration;
    // Clamped because an overshooting ease would leave the timeline; the other kinds get the eased
    // value as it is.
    const double eased =
        length > 0.0 ? length * std::clamp(Evaluate(tw.ease, static_cast<float>(q)), 0.0f, 1.0f) : 0.0;
    MoveTimeline(tw, loop, eased);
    return;
  }
  Write(tw, Evaluate(tw.ease, static_cast<float>(q)));
}

void TweenEngine::Start(Tween& tw) {
  tw.started = true;
  Transform* t = tw.target;
  switch (tw.kind) {
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
      tw.from = t->localScale();
      break;
    case TweenKind::LocalMove:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      tw.from = t->localPosition();
      break;
    case TweenKind::Move:
      tw.from = t->position();
      break;
    case TweenKind::LocalRotate:
      // Write needs the quaternion for Fast and the angles for FastBeyond360.
      tw.fromRotation = t->localRotation();
      tw.from = t->localEulerAngles();
      break;
    case TweenKind::Rotate:
      tw.fromRotation = t->rotation();
      tw.from = t->eulerAngles();
      break;
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation:
      tw.fromRotation = t->localRotation();
      break;
    case TweenKind::LocalPath:
      // The start point has to be in place before the table is built, since distances are measured
      // from it.
      tw.points.insert(tw.points.begin(), t->localPosition());
      BuildPathTable(tw);
      break;
    case TweenKind::Path:
      tw.points.insert(tw.points.begin(), t->position());
      BuildPathTable(tw);
      break;
    case TweenKind::Float:
    case TweenKind::Call:
      break;
    case TweenKind::Sequence:
      tw.loop = 0;
      tw.position = 0.0;
      // Lets items placed at exactly 0 take part in the first move.
      tw.inclusive = true;
      break;
  }
  if (tw.kind == TweenKind::ShakePosition || tw.kind == TweenKind::ShakeScale ||
      tw.kind == TweenKind::ShakeRotation)
    BuildShake(tw);
}

// `e` may lie outside 0..1 with a Back ease. Moves, scales and turns then pass their target, while
// the punch, shake and path curves clamp it.
void TweenEngine::Write(Tween& tw, float e) {
  Transform* t = tw.target;
  const bool literal = tw.rotateMode == RotateMode::FastBeyond360;
  switch (tw.kind) {
    case TweenKind::Scale:
      t->setLocalScale(tw.from + (tw.to - tw.from) * e);
      break;
    case TweenKind::LocalMove:
      t->setLocalPosition(tw.from + (tw.to - tw.from) * e);
      break;
    case TweenKind::Move:
      t->setPosition(tw.from + (tw.to - tw.from) * e);
      break;
    case TweenKind::LocalRotate:
      t->setLocalRotation(literal ? QuatFromEuler(tw.from + (tw.to - tw.from) * e)
                                  : SlerpUnclamped(tw.fromRotation, tw.toRotation, e));
      break;
    case TweenKind::Rotate:
      t->setRotation(literal ? QuatFromEuler(tw.from + (tw.to - tw.from) * e)
                             : SlerpUnclamped(tw.fromRotation, tw.toRotation, e));
      break;
    case TweenKind::PunchScale:
      t->setLocalScale(tw.from + tw.to * PunchCurve(e, tw.vibrato, tw.elasticity));
      break;
    case TweenKind::PunchPosition:
      t->setLocalPosition(tw.from + tw.to * PunchCurve(e, tw.vibrato, tw.elasticity));
      break;
    case TweenKind::PunchRotation:
      // Multiplied on the right, so the kick turns about the object's own axes at the start.
      t->setLocalRotation(tw.fromRotation * QuatFromEuler(tw.to * PunchCurve(e, tw.vibrato, tw.elasticity)));
      break;
    case TweenKind::ShakePosition:
      t->setLocalPosition(tw.from + ShakeAt(tw, e));
      break;
    case TweenKind::ShakeScale:
      t->setLocalScale(tw.from + ShakeAt(tw, e));
      break;
    case TweenKind::ShakeRotation:
      t->setLocalRotation(tw.fromRotation * QuatFromEuler(ShakeAt(tw, e)));
      break;
    case TweenKind::LocalPath:
      t->setLocalPosition(PathAt(tw, e));
      break;
    case TweenKind::Path:
      t->setPosition(PathAt(tw, e));
      break;
    case TweenKind::Float:
      Invoke(tw.setter, "setter", tw.floatFrom + (tw.floatTo - tw.floatFrom) * e);
      break;
    case TweenKind::Call:
    case TweenKind::Sequence:
      break;
  }
}

// ---------------------------------------------------------------- sequences

bool TweenEngine::CanRetime(const Tween& tw) {
  return tw.parent == Tween::kNoParent;
}

bool TweenEngine::Accepts(const Tween& seq) const {
  // Elapsed time is tested too, because a sequence waiting out its delay has not started but is
  // already running.
  if (seq.started || seq.elapsed > 0.0) {
    Log::Error("Tween sequence already started: nothing more can be added");
    return false;
  }
  // The outer sequence has stored this one's length. The refusal also keeps two sequences from
  // containing each other.
  if (seq.parent != Tween::kNoParent) {
    Log::Error("Tween sequence is inside another one: build it before handing it over");
    return false;
  }
  return true;
}

bool TweenEngine::Add(Tween& seq, double at, const TweenHandle& handle, bool join) {
  if (!Accepts(seq)) return false;
  std::shared_ptr<TweenEngine> holder;
  Tween* child = Resolve(handle, holder);
  // Slot numbers mean nothing outside their own engine.
  if (!child || holder.get() != this) {
    Log::Error("Tween sequence given a tween that is not live in its scene: ignored");
    return false;
  }
  if (child == &seq || child->parent != Tween::kNoParent || child->started || child->elapsed > 0.0) {
    Log::Error("Tween sequence given a tween that is running or already in a sequence: ignored");
    return false;
  }
  if (child->loops < 0) {
    Log::Error("Endless tween in a sequence plays once");
    child->loops = 1;
  }
  // On a 2 s timeline, an appended child with delay 0.5 and duration 1 starts at 2, spans 1.5 and
  // stretches the timeline to 3.5. A 1 s child inserted at 0.5 leaves it at 2.
  const double start = join ? seq.lastStart : (at < 0.0 ? seq.timelineDuration : at);
  SequenceItem item;
  item.slot = handle.slot_;
  item.generation = child->generation;
  item.start = start;
  item.span = Span(*child);
  child->parent = seq.slot;
  seq.items.push_back(std::move(item));
  seq.lastStart = start;
  seq.timelineDuration = std::max(seq.timelineDuration, start + Span(*child));
  return true;
}

// lastStart is left alone, so a later Join still lines up with the last tween. A time past the end
// lengthens the timeline so that the callback is reached.
void TweenEngine::AddCallback(Tween& seq, double at, std::function<void()> fn) {
  if (!Accepts(seq)) return;
  SequenceItem item;
  item.start = at < 0.0 ? seq.timelineDuration : at;
  item.callback = std::move(fn);
  seq.timelineDuration = std::max(seq.timelineDuration, item.start);
  seq.items.push_back(std::move(item));
}

void TweenEngine::ExtendTimeline(Tween& seq, double seconds) {
  if (!Accepts(seq)) return;
  seq.timelineDuration += seconds;
}

// Plays what lies between the stored place and the requested one, loop by loop, so a long frame
// does not jump over callbacks. With Restart on a 2 s timeline, going from 1.9 in loop 0 to 0.1 in
// loop 1 plays 1.9 to 2, rewinds and plays 0 to 0.1. `inclusive` tells whether items exactly at
// the stored position are still due.
void TweenEngine::MoveTimeline(Tween& seq, int64_t loop, double position) {
  const uint32_t generation = seq.generation;
  auto live = [&] { return seq.generation == generation && Live(seq); };
  const double length = seq.timelineDuration;
  if (loop < seq.loop) {  // an outer sequence went back
    Rewind(seq);
    seq.loop = 0;
    seq.position = 0.0;
    seq.inclusive = true;
  }
  // A jump from loop 0 to 5000 resumes at 4000; callbacks of the loops in between do not run.
  if (loop - seq.loop > kMaxLoopsPerStep) seq.loop = loop - kMaxLoopsPerStep;
  while (seq.loop < loop && live()) {
    if (Backwards(seq, seq.loop))
      MoveBackward(seq, seq.position, 0.0);
    else
      MoveForward(seq, seq.position, length);
    if (!live()) return;
    ++seq.loop;
    if (seq.loopType == LoopType::Restart) {
      Rewind(seq);
      seq.position = 0.0;
      seq.inclusive = true;
    } else {
      // A Yoyo turns round without rewinding: an odd loop begins at the full length and moves
      // down.
      seq.position = Backwards(seq, seq.loop) ? length : 0.0;
      seq.inclusive = !Backwards(seq, seq.loop);
    }
  }
  if (!live()) return;
  // Equal positions count at a fresh start, where items at 0 have to play although the timeline
  // has not moved.
  if (position > seq.position || (position == seq.position && seq.inclusive))
    MoveForward(seq, seq.position, position);
  else if (position < seq.position)
    MoveBackward(seq, seq.position, position);
  if (live()) seq.position = position;
}

void TweenEngine::MoveForward(Tween& seq, double a, double b) {
  const uint32_t generation = seq.generation;
  const bool inclusive = seq.inclusive;
  seq.inclusive = false;
  for (size_t i = 0; i < seq.items.size(); ++i) {
    SequenceItem& item = seq.items[i];
    const double s = item.start, e = s + item.span;
    if (item.generation == 0) {
      // The range leaves out its start, so a callback at 1.0 fires in the step from 0.9 to 1.0 and
      // not again from 1.0 to 1.1.
      if ((inclusive ? a <= s : a < s) && s <= b) Invoke(item.callback, "callback");
    } else if (Tween* child = Child(item); child && s <= b && (inclusive ? a <= e : a < e)) {
      const uint32_t childGeneration = child->generation;
      Apply(*child, std::min(b - s, item.span));
      // Fire, not Complete: the child has to stay alive to be played again in later loops.
      if (e <= b && child->generation == childGeneration && Live(*child)) Fire(*child);
    }
    if (seq.generation != generation || !Live(seq)) return;
  }
}

void TweenEngine::MoveBackward(Tween& seq, double a, double b) {
  const uint32_t generation = seq.generation;
  // Goes from the last item to the first, so where two tweens move the same value, the one added
  // earlier writes last.
  for (size_t i = seq.items.size(); i-- > 0;) {
    SequenceItem& item = seq.items[i];
    const double s = item.start, e = s + item.span;
    // Passes over callbacks, children that start at or after a, and children that ended before b
    // and stay at their end. A child from 1 to 2, moved back from 2.5 to 1.5, is applied at 0.5.
    if (item.generation == 0 || s >= a || e < b) continue;
    if (Tween* child = Child(item)) Apply(*child, std::clamp(b - s, 0.0, item.span));
    if (seq.generation != generation || !Live(seq)) return;
  }
}

void TweenEngine::Rewind(Tween& seq) {
  const uint32_t generation = seq.generation;
  for (size_t i = seq.items.size(); i-- > 0;) {
    // A child that has not started has changed nothing, and applying it at 0 could read its start
    // value too early.
    if (Tween* child = Child(seq.items[i]); child && child->started) Apply(*child, 0.0);
    if (seq.generation != generation || !Live(seq)) return;
  }
}

}  // namespace lumora::detail
