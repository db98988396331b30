#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "rope/FactoryRope.h"

namespace lumora {

class MeshRenderer;

// One short piece of the rope that leaves the rotor, coloured by the current strands.
class CustomResultRopePart final : public Component {
 public:
  MeshRenderer* MRenderer = nullptr;
  std::vector<MaterialMapElement> MaterialMap;

  void Initialize(const std::vector<const Material*>& materials);
};

}  // namespace lumora
