#pragma once

#include "engine/Component.h"

namespace lumora {

class ParticleEffect;

// Removes its object once the particle effect on it has played through (the confetti burst).
class ParticleAutoDestroy final : public Component {
 public:
  ParticleEffect* Particle = nullptr;

  void Start() override;
};

}  // namespace lumora
