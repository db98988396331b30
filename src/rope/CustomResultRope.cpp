/*
 * Builds the rope as a column of pieces from the factory, each lifted by its index times the
 * spacing, so index 3 sits 1.5 up; a piece that fails leaves a gap.
 */
#include "rope/CustomResultRope.h"

#include "engine/Transform.h"
#include "rope/CustomResultRopePart.h"

namespace lumora {

void CustomResultRope::Initialize(FactoryRope::eRope ropeType, const std::vector<const Material*>& materials,
                                  int length) {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory) return;
  for (int i = 0; i < length; ++i) {
    const Vec3 offset(0.0f, kPieceSpacing * static_cast<float>(i), 0.0f);
    if (auto* piece = factory->ResultRopePart(ropeType, materials, &transform(), offset))
      Parts.push_back(piece);
  }
}

}  // namespace lumora
