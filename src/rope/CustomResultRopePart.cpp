/*
 * Dresses one rope piece by mapping the strand materials onto its renderer's slots; without a
 * renderer it does nothing.
 */
#include "rope/CustomResultRopePart.h"

#include "engine/render/MeshRenderer.h"

namespace lumora {

void CustomResultRopePart::Initialize(const std::vector<const Material*>& materials) {
  if (MRenderer) MRenderer->setMaterials(FactoryRope::MapMaterials(MaterialMap, materials));
}

}  // namespace lumora
