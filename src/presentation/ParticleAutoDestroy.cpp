/*
 * Schedules its object's removal after the particle effect's duration; a missing effect or
 * negative duration gives a delay of zero.
 */
#include "presentation/ParticleAutoDestroy.h"

#include <algorithm>

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace lumora {

void ParticleAutoDestroy::Start() {
  if (!Particle) Particle = gameObject().GetComponentInChildren<ParticleEffect>(true);
  const double duration = Particle ? std::max(0.0f, Particle->duration) : 0.0;
  scene().Destroy(gameObject(), duration);
}

}  // namespace lumora
