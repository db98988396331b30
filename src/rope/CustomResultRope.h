#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "rope/FactoryRope.h"

namespace lumora {

class CustomResultRopePart;

// The short rope between the rotor and the output reel: pieces stacked upward, 0.5 apart.
class CustomResultRope final : public Component {
 public:
  static constexpr float kPieceSpacing = 0.5f;

  std::vector<CustomResultRopePart*> Parts;

  void Initialize(FactoryRope::eRope ropeType, const std::vector<const Material*>& materials, int length);
};

}  // namespace lumora
