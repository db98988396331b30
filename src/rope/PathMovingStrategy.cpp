/*
 * Gathers the path followers under its object at Start and hands each turn of the rotor to them.
 */
#include "rope/PathMovingStrategy.h"

#include "engine/GameObject.h"
#include "rope/PathMovingFollower.h"

namespace lumora {

void PathMovingStrategy::Start() {
  Follower.clear();
  gameObject().GetComponentsInChildren<PathMovingFollower>(Follower, false);
}

void PathMovingStrategy::Move(float amount) {
  for (PathMovingFollower* f : Follower) f->Move(amount);
}

}  // namespace lumora
