#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Effects.h"
#include "engine/Math.h"

namespace lumora {

struct ParticleInstance {
  float centre[4];  // world position, size
  float color[4];
  float shape[2];  // 0 soft dot / 1 paper flake, rotation in radians
};

// How the particles of a ParticleEffect move: the effect only says colours, count and duration, so the
// look comes from what the effect is (its object's name): confetti falls and flutters, sparks fly fast,
// the upgrade's targets leave glittering trails, everything else bursts outward and fades.
class ParticleView {
 public:
  enum class Style { Burst, Confetti, Sparks, Glitter };
  static Style StyleFor(std::string_view objectName);

  // Appends the effect's live particles at game time `now`. Each play (restart) starts a new burst,
  // the same one every run for the same object.
  void Collect(const ParticleEffect& effect, uint64_t objectId, Style style, const Mat4& world, double now,
               std::vector<ParticleInstance>& out);
  // Forgets effects not seen since the frame before last.
  void EndFrame();
  size_t Tracked() const { return tracks_.size(); }

 private:
  static constexpr int kTrail = 24;
  struct Track {
    int restarts = -1;
    double start = 0.0;
    uint64_t seenFrame = 0;
    float scale = 1.0f;  // as it was when the effect started: emitters that shrink leave their sparks be
    std::array<Vec3, kTrail> trail{};  // where the emitter was on recent frames, newest at `head`
    int head = 0;
    int length = 0;
  };
  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t frame_ = 0;
};

}  // namespace lumora
