#pragma once

#include "engine/Component.h"

namespace lumora {

class Transform;

// A fixed seat on the ring. Active when its object is active.
class ReelSlot final : public Component {
 public:
  Transform* SitPoint = nullptr;
  // Taken in the current placement pass.
  bool IsFilled = false;

  void SetFilled();
  void SetFree();
};

}  // namespace lumora
