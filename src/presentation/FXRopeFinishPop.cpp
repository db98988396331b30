/*
 * Tints two particle effects from one gradient, drawing a separate random value for the start
 * colour of each.
 */
#include "presentation/FXRopeFinishPop.h"

namespace lumora {

void FXRopeFinishPop::Initialize(const Gradient& gradient) {
  Tint(MParticle, gradient);
  Tint(MParticle2, gradient);
}

void FXRopeFinishPop::Tint(ParticleEffect* particle, const Gradient& gradient) {
  if (!particle) return;
  particle->startColor = gradient.Evaluate(random_.Value());
  particle->colorOverLifetime = gradient;
}

}  // namespace lumora
