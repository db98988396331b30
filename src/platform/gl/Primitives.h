#pragma once

#include <cstddef>

#include "engine/Math.h"
#include "platform/gl/MeshData.h"

namespace lumora::primitives {

// Shapes appended to a mesh under a transform. Each has its own uv layout: u around, v along.

// Along +Y, centred on the origin.
void Cylinder(MeshData& mesh, const Mat4& xf, float radius, float height, int segments, bool caps,
              Vec4 color = Vec4(1.0f));
// Base at y = 0, tip at y = height.
void Cone(MeshData& mesh, const Mat4& xf, float radius, float height, int segments, Vec4 color = Vec4(1.0f));
void Box(MeshData& mesh, const Mat4& xf, Vec3 size, Vec4 color = Vec4(1.0f));
void Sphere(MeshData& mesh, const Mat4& xf, float radius, int rings, int segments, Vec4 color = Vec4(1.0f));
// Around the Y axis in the XZ plane; `arcDegrees` below 360 leaves an open arc from angle 0 on, capped.
void Torus(MeshData& mesh, const Mat4& xf, float major, float minor, int majorSegments, int minorSegments,
           float arcDegrees = 360.0f, Vec4 color = Vec4(1.0f));
// Facing +Y.
void Disc(MeshData& mesh, const Mat4& xf, float radius, int segments, Vec4 color = Vec4(1.0f));
// In the XY plane, facing +Z.
void Quad(MeshData& mesh, const Mat4& xf, Vec2 size, Vec4 color = Vec4(1.0f));
// A tube along +y of `length`, its side split into `stripes` stripes of `sidesPerStripe` sides, each
// stripe its own part (slot = stripe index), twisted `turns` times over its length. No end caps.
void TwistedStripes(MeshData& mesh, float radius, float length, int stripes, int sidesPerStripe, int samples,
                    float turns);
// A torus arc like Torus's (around Y, from angle 0), its elliptic cross-section (`minorAlong` along Y,
// `minorOut` away from the axis) in stripes as TwistedStripes's, each end closed by its stripes' wedges.
// Stripes 0 and the last meet on the outside; stripe s takes slot (s + slotShift) mod stripes. With
// `outerHalf` only the sides facing away from the axis are made, closed by a flat floor facing the axis:
// for a ring wound on something that always hides its inner half, at half the triangles and pixels.
void StripedArc(MeshData& mesh, const Mat4& xf, float major, float minorAlong, float minorOut,
                float arcDegrees, int segments, int stripes, int sidesPerStripe, int slotShift = 0,
                bool outerHalf = false);
// A round tube along a polyline, in world units, with closed ends. `vOffset` shifts the along-uv so a
// tube cut into pieces keeps its pattern continuous.
void Tube(MeshData& mesh, const Vec3* points, size_t count, float radius, int sides, Vec4 color = Vec4(1.0f),
          float vOffset = 0.0f);

}  // namespace lumora::primitives
