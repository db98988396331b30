/*
 * Works out where an effect's particles are without storing them: position, colour and size are
 * recomputed on each call from a hash seed and the time since the burst began. What does persist
 * is a Track per object, holding the start time, the starting scale and a ring of recent emitter
 * positions. Collect is called for an effect during a frame, and EndFrame closes the frame by
 * dropping stale tracks and advancing the frame number that Collect compares against.
 */
#include "platform/gl/ParticleView.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {

// A hash per particle: reproducible bursts without a stored random state.
float Unit(uint64_t seed, uint32_t salt) {
  // The salt picks a separate number for each use of the same seed. The top 24 bits of the mixed
  // value fit a float exactly, so the result is at least 0 and below 1.
  uint64_t x = seed ^ (0x9E3779B97F4A7C15ull * (salt + 1));
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

Vec3 Direction(uint64_t seed) {
  // An even height plus an even angle spreads directions evenly over the sphere, without crowding
  // at the poles.
  const float z = Unit(seed, 1) * 2.0f - 1.0f;
  const float a = Unit(seed, 2) * 6.2831853f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

const Color kConfetti[] = {Color::FromHex(0xFF5252), Color::FromHex(0xFFD23F), Color::FromHex(0x3DCC6B),
                           Color::FromHex(0x3D8BFF), Color::FromHex(0xFF5DA2), Color::FromHex(0x8E5BE8)};

bool IsWhite(const Color& c) {
  return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
}

void Emit(std::vector<ParticleInstance>& out, Vec3 p, float size, Color c, float flake, float rotation) {
  out.push_back(ParticleInstance{{p.x, p.y, p.z, size}, {c.r, c.g, c.b, c.a}, {flake, rotation}});
}

}  // namespace

ParticleView::Style ParticleView::StyleFor(std::string_view name) {
  // The first match wins, so a name holding both "Confetti" and "Spark" is confetti.
  if (name.find("Confetti") != std::string_view::npos) return Style::Confetti;
  if (name.find("Spark") != std::string_view::npos) return Style::Sparks;
  if (name.find("Target") != std::string_view::npos) return Style::Glitter;
  return Style::Burst;
}

void ParticleView::Collect(const ParticleEffect& effect, uint64_t objectId, Style style, const Mat4& world,
                           double now, std::vector<ParticleInstance>& out) {
  Track& track = tracks_[objectId];
  const Vec3 origin(world[3]);
  const float worldScale = glm::length(Vec3(world[0]));
  if (track.restarts != effect.restarts()) {
    track.restarts = effect.restarts();
    track.start = now;
    track.scale = std::max(0.05f, worldScale);
    // Emptying the trail keeps a new burst from glittering along the old path, and makes the block
    // below record the current origin at once.
    track.length = 0;
  }
  // One trail point per frame, even if the effect is collected twice in it.
  if (track.seenFrame != frame_ || track.length == 0) {
    track.head = (track.head + 1) % kTrail;
    track.trail[static_cast<size_t>(track.head)] = origin;
    track.length = std::min(track.length + 1, kTrail);
  }
  track.seenFrame = frame_;
  if (effect.restarts() == 0) return;
  const float duration = std::max(0.05f, std::isfinite(effect.duration) ? effect.duration : 1.0f);
  const auto age = static_cast<float>(now - track.start);
  // Lives end within `duration`, so nothing is visible this late and the loop can be skipped.
  if (age < 0.0f || age > duration * 1.2f) return;
  const float scale = std::max(track.scale, worldScale);
  const int count = std::clamp(effect.particleCount, 0, 400);
  // The restart count changes the seed, so successive plays differ, while the frames of one play
  // see the same numbers.
  const uint64_t seed = objectId * 1315423911ull + static_cast<uint64_t>(track.restarts);
  for (int i = 0; i < count; ++i) {
    const uint64_t s = seed * 2654435761ull + static_cast<uint64_t>(i);
    // A duration of 2 gives lives from 1.1 to 2 seconds, so the burst thins out gradually.
    const float life = duration * (0.55f + 0.45f * Unit(s, 3));
    if (age > life) continue;
    const float t = age / life;
    Color c = effect.startColor;
    const Color over = effect.colorOverLifetime.Evaluate(t);
    c = Color{c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
    switch (style) {
      case Style::Confetti: {
        if (IsWhite(c)) c = kConfetti[i % std::size(kConfetti)];
        const Vec3 spread(Unit(s, 4) * 2.0f - 1.0f, 0.0f, Unit(s, 5) * 2.0f - 1.0f);
        const Vec3 v0 = spread * 1.6f + Vec3(0.0f, 3.5f + 2.5f * Unit(s, 6), 0.0f);
        // The throw's arc stops advancing at 0.9 seconds, and the drift below continues from that
        // point.
        const float fall = std::min(age, 0.9f);
        Vec3 p = origin + (v0 * fall - Vec3(0.0f, 3.0f * fall * fall, 0.0f)) * scale;
        // After the throw, flakes drift down at a flutter.
        if (age > 0.9f)
          p += Vec3(std::sin(age * 4.0f + static_cast<float>(i)) * 0.15f, -(age - 0.9f) * 1.1f, 0.0f) * scale;
        // Opaque until three quarters of the life, then fading: at t = 0.9 the factor is 0.4.
        c.a *= std::min(1.0f, (1.0f - t) * 4.0f);
        Emit(out, p, 0.09f * scale, c, 1.0f, age * (3.0f + 4.0f * Unit(s, 7)) + static_cast<float>(i));
        break;
      }
      case Style::Sparks: {
        const Vec3 d = Direction(s);
        const float travel = (3.0f + 2.5f * Unit(s, 4)) * age * (1.0f - 0.45f * t);
        const Vec3 p = origin + (d * travel + Vec3(0.0f, -1.2f * age * age, 0.0f)) * scale;
        c.a *= 1.0f - t;
        Emit(out, p, 0.05f * scale * (1.0f - 0.5f * t), c, 0.0f, 0.0f);
        break;
      }
      case Style::Glitter: {
        // Sparkles strung along where the emitter has just been, the oldest smallest.
        const int back = i % std::max(1, track.length);
        // Adding kTrail keeps the index from going negative: head 2 and back 5 give slot 21.
        const size_t slot = static_cast<size_t>((track.head - back + kTrail) % kTrail);
        const float fade = 1.0f - static_cast<float>(back) / static_cast<float>(kTrail);
        const Vec3 jitter = Direction(s) * (0.06f + 0.05f * static_cast<float>(back) / kTrail);
        const Vec3 p = track.trail[slot] + jitter * scale;
        const float twinkle = 0.6f + 0.4f * std::sin(age * 18.0f + static_cast<float>(i) * 1.7f);
        if (IsWhite(c)) c = Color::FromHex(0xFFE066);
        c.a *= std::min(1.0f, (1.0f - t) * 3.0f) * twinkle * fade;
        Emit(out, p, 0.15f * scale * (0.4f + 0.6f * fade), c, 0.0f, 0.0f);
        break;
      }
      case Style::Burst: {
        Vec3 d = Direction(s);
        // Folds downward directions up and lifts the flat ones, so y lies between 0.2 and 1 before
        // normalizing.
        d.y = std::abs(d.y) * 0.8f + 0.2f;
        const float speed = 1.4f + 1.4f * Unit(s, 4);
        const float travel = speed * age * (1.0f - 0.5f * t);
        const Vec3 p = origin + (glm::normalize(d) * travel + Vec3(0.0f, -1.5f * age * age, 0.0f)) * scale;
        c.a *= 1.0f - t * t;
        Emit(out, p, (0.12f + 0.06f * Unit(s, 5)) * scale * (1.0f - 0.6f * t), c, 0.0f, 0.0f);
        break;
      }
    }
  }
}

void ParticleView::EndFrame() {
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    // A track last seen in frame 5 survives the ends of frames 5 and 6 and goes at the end of
    // frame 7.
    if (it->second.seenFrame + 1 < frame_)
      it = tracks_.erase(it);
    else
      ++it;
  }
  ++frame_;
}

}  // namespace lumora
