#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Effects.h"
#include "engine/Math.h"
#include "engine/SeededRandom.h"

namespace lumora {

// A particle pop tinted with a rope's merge colours.
class FXRopeFinishPop final : public Component {
 public:
  ParticleEffect* MParticle = nullptr;
  ParticleEffect* MParticle2 = nullptr;

  // Each particle effect starts with a random colour of the gradient and runs through it over its life.
  void Initialize(const Gradient& gradient);
  void SetSeed(uint64_t seed) { random_ = SeededRandom(seed); }

 private:
  void Tint(ParticleEffect* particle, const Gradient& gradient);

  SeededRandom random_;
};

}  // namespace lumora
