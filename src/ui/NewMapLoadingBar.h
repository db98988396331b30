#pragma once

#include "engine/Component.h"

namespace lumora {

// The waiting overlay of a map change; the scene reload that follows replaces it.
class NewMapLoadingBar final : public Component {
 public:
  void SelfDestroy();
};

}  // namespace lumora
