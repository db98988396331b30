#pragma once

#include <vector>

#include "rope/BaseMoveStrategy.h"

namespace lumora {

class PathMovingFollower;

// Decorations that travel along drawn paths as the rotor turns.
class PathMovingStrategy final : public BaseMoveStrategy {
 public:
  std::vector<PathMovingFollower*> Follower;

  void Start() override;
  void Move(float amount) override;
};

}  // namespace lumora
