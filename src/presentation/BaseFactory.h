#pragma once

#include "engine/Component.h"

namespace lumora {

// Common base of the factories: each one makes itself the live instance when it is created.
class BaseFactory : public Component {
 public:
  void Awake() override;

 protected:
  virtual void OnCreate() {}
};

}  // namespace lumora
