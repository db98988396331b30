/*
 * Tests bounding spheres against six planes taken from a matrix; a mesh's sphere is first moved
 * and scaled into the planes' space.
 */
#include "platform/gl/ViewFrustum.h"

#include <algorithm>
#include <cmath>

namespace lumora {

ViewFrustum::ViewFrustum(const Mat4& m) {
  // Gribb and Hartmann: each plane is the projection's last row plus or minus one of the others.
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  // glm indexes by column first, so a row is gathered across the four columns.
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes_) {
    // Unit normals make the plane equation a true distance, comparable with a radius.
    const float length = glm::length(Vec3(p));
    // A degenerate plane becomes one that gives 1 for every point and so rejects nothing.
    p = length > 1e-12f ? p / length : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

bool ViewFrustum::SeesSphere(const Vec3& centre, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// Axis scales of 1, 3 and 2 give 3, so a radius of 2 becomes 6.
float ViewFrustum::LargestScale(const Mat4& world) {
  return std::sqrt(
      std::max({glm::dot(Vec3(world[0]), Vec3(world[0])), glm::dot(Vec3(world[1]), Vec3(world[1])),
                glm::dot(Vec3(world[2]), Vec3(world[2]))}));
}

bool ViewFrustum::SeesPlaced(const Mat4& world, const Vec3& centre, float radius) const {
  return SeesSphere(Vec3(world * Vec4(centre, 1.0f)), radius * LargestScale(world));
}

}  // namespace lumora
