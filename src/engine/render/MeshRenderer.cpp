/*
 * Replaces the first material slot and leaves any further slots as they are.
 */
#include "engine/render/MeshRenderer.h"

namespace lumora {

void MeshRenderer::setSharedMaterial(const Material* material) {
  if (materials_.empty()) {
    materials_.push_back(material);
    return;
  }
  materials_.front() = material;
}

}  // namespace lumora
