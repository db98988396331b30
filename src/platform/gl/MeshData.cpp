/*
 * Collects triangles into parts, each a contiguous run of the shared index list. New triangles
 * extend the last part, so a part is begun before its geometry.
 */
#include "platform/gl/MeshData.h"

#include <algorithm>

namespace lumora {

void MeshData::BeginPart(int slot, Color fixedColor, SurfacePattern fixedPattern) {
  // An empty part left open is reused rather than drawn as nothing.
  if (!parts.empty() && parts.back().indexCount == 0) parts.pop_back();
  MeshPart part;
  part.firstIndex = static_cast<uint32_t>(indices.size());
  part.slot = slot;
  part.fixedColor = fixedColor;
  part.fixedPattern = fixedPattern;
  parts.push_back(part);
}

void MeshData::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  // Geometry added before a part is begun goes to slot 0.
  if (parts.empty()) BeginPart(0);
  indices.insert(indices.end(), {a, b, c});
  parts.back().indexCount += 3;
}

void MeshData::MarkTwoSided() {
  if (parts.empty()) BeginPart(0);
  parts.back().twoSided = true;
}

void MeshData::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

int MeshData::SlotCount() const {
  // Starting at -1 makes a mesh without parts, or with fixed looks alone, answer 0.
  int highest = -1;
  for (const MeshPart& p : parts) highest = std::max(highest, p.slot);
  return highest + 1;
}

}  // namespace lumora
