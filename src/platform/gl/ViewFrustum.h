#pragma once

#include <array>

#include "engine/Math.h"

namespace lumora {

// The six planes of what a view-projection sees, for skipping objects that cannot reach the screen.
// A software rasteriser shades every vertex it is given, on screen or not.
class ViewFrustum {
 public:
  explicit ViewFrustum(const Mat4& viewProjection);

  // False only when the whole sphere lies outside one of the planes.
  bool SeesSphere(const Vec3& centre, float radius) const;
  // The same for a sphere of a mesh's own space placed by `world` (which may scale it unevenly).
  bool SeesPlaced(const Mat4& world, const Vec3& centre, float radius) const;
  // How much `world` stretches its longest axis: what a placed sphere's radius grows by.
  static float LargestScale(const Mat4& world);

 private:
  std::array<Vec4, 6> planes_;  // xyz normal pointing inside, w offset; normals of unit length
};

}  // namespace lumora
