#pragma once

#include "engine/Component.h"

namespace lumora {

// What the rotor's turning moves besides the ring parents: one per map, among the group's children.
class BaseMoveStrategy : public Component {
 public:
  ~BaseMoveStrategy() override;
  // amount: degrees the rotor turned this step.
  virtual void Move(float amount) = 0;
};

}  // namespace lumora
