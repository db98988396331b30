/*
 * Appends solids, flat shapes, striped ropes and tubes to a MeshData. A shape walks its outline,
 * adds vertices placed by a matrix, and joins them by index arithmetic from the Base() noted
 * before its first vertex. Triangles wind counter-clockwise seen from the side their normals face,
 * which back-face culling relies on. The plain shapes extend the caller's current part, while the
 * striped sweeps begin parts of their own, so geometry added after a sweep lands in its last part
 * unless a new one is begun.
 */
#include "platform/gl/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>

namespace lumora::primitives {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Places points by the matrix and normals by its inverse transpose, so that a normal stays at
// right angles to its surface when the axes are scaled unequally. The inverse is computed once per
// shape, not per vertex.
struct Placer {
  explicit Placer(const Mat4& xf) : m(xf), n(glm::inverseTranspose(glm::mat3(xf))) {}
  Vec3 Point(Vec3 p) const { return Vec3(m * Vec4(p, 1.0f)); }
  Vec3 Normal(Vec3 v) const {
    const Vec3 t = n * v;
    const float len = glm::length(t);
    // A normal that shrinks to nothing cannot be normalized, so it points up instead.
    return len > 1e-8f ? t / len : Vec3(0, 1, 0);
  }
  Mat4 m;
  glm::mat3 n;
};

// Answers the new vertex's index, which the callers use to build triangles.
uint32_t Add(MeshData& mesh, const Placer& at, Vec3 p, Vec3 normal, Vec2 uv, Vec4 color) {
  mesh.vertices.push_back(MeshVertex{at.Point(p), at.Normal(normal), uv, color});
  return mesh.Base() - 1;
}

// A flat fan around a centre; `up` faces the way the normal points.
void Cap(MeshData& mesh, const Placer& at, float y, float radius, int segments, bool up, Vec4 color) {
  const Vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const uint32_t centre = Add(mesh, at, {0, y, 0}, normal, {0.5f, 0.5f}, color);
  const uint32_t first = mesh.Base();
  // One more rim point than segments: the last repeats the first's position, so `a + 1` below is
  // valid for the final triangle too.
  for (int i = 0; i <= segments; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    Add(mesh, at, {std::sin(a) * radius, y, std::cos(a) * radius}, normal,
        {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}, color);
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = first + static_cast<uint32_t>(i);
    // The rim runs from +z toward +x, which is counter-clockwise seen from above; the underside
    // needs the reverse order.
    if (up)
      mesh.Triangle(centre, a, a + 1);
    else
      mesh.Triangle(centre, a + 1, a);
  }
}

}  // namespace

// Centred on the origin along y, from -height/2 to height/2 before the matrix is applied.
void Cylinder(MeshData& mesh, const Mat4& xf, float radius, float height, int segments, bool caps,
              Vec4 color) {
  segments = std::max(3, segments);
  const Placer at(xf);
  const float half = height * 0.5f;
  const uint32_t first = mesh.Base();
  // The seam column is stored twice because its two copies need different u, 0 and 1.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = kTwoPi * u;
    const Vec3 n(std::sin(a), 0.0f, std::cos(a));
    Add(mesh, at, {n.x * radius, -half, n.z * radius}, n, {u, 0.0f}, color);
    Add(mesh, at, {n.x * radius, half, n.z * radius}, n, {u, 1.0f}, color);
  }
  for (int i = 0; i < segments; ++i) {
    // Columns hold two vertices, bottom then top, so side 1 joins 2, 4, 5 and 3, counted from
    // `first`.
    const uint32_t a = first + static_cast<uint32_t>(i) * 2;
    mesh.Quad(a, a + 2, a + 3, a + 1);
  }
  if (!caps) {
    // The flag covers the whole current part, including geometry added to it earlier, so an open
    // cylinder sharing a part with closed shapes turns culling off for those as well.
    mesh.MarkTwoSided();
    return;
  }
  Cap(mesh, at, half, radius, segments, true, color);
  Cap(mesh, at, -half, radius, segments, false, color);
}

// Unlike the cylinder, this stands on y = 0 with its tip at `height`.
void Cone(MeshData& mesh, const Mat4& xf, float radius, float height, int segments, Vec4 color) {
  segments = std::max(3, segments);
  const Placer at(xf);
  // The upward share of the side's normal. Radius 1 and height 2 give 0.5 up for 1 outward, at
  // right angles to a side that goes 1 in for 2 up. The lower limit avoids dividing by a zero
  // height.
  const float slope = radius / std::max(height, 1e-6f);
  const uint32_t first = mesh.Base();
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = kTwoPi * u;
    const Vec3 n = glm::normalize(Vec3(std::sin(a), slope, std::cos(a)));
    Add(mesh, at, {std::sin(a) * radius, 0.0f, std::cos(a) * radius}, n, {u, 0.0f}, color);
    // The tip is repeated for each column, so that the columns keep their own normal and u there.
    Add(mesh, at, {0.0f, height, 0.0f}, n, {u, 1.0f}, color);
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = first + static_cast<uint32_t>(i) * 2;
    // One triangle per segment is enough: both tip vertices share a position, so a second triangle
    // would have no area.
    mesh.Triangle(a, a + 2, a + 1);
  }
  Cap(mesh, at, 0.0f, radius, segments, false, color);
}

void Box(MeshData& mesh, const Mat4& xf, Vec3 size, Vec4 color) {
  const Placer at(xf);
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it.
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  // Faces do not share corners, since a corner needs a different normal on each of its three
  // faces. In the table the first axis crossed with the second gives the normal, which makes the
  // quad wind outward; a changed row has to keep that.
  for (const auto& f : faces) {
    const Vec3 n = f[0];
    const Vec3 u = f[1];
    const Vec3 v = f[2];
    // The products work per component and pick out half sizes. For size (2, 4, 6) the +x face has
    // its centre at (1, 0, 0) and its axes become (0, 0, -3) and (0, 2, 0).
    const Vec3 c = n * h;
    const Vec3 du = u * h;
    const Vec3 dv = v * h;
    const uint32_t a = Add(mesh, at, c - du - dv, n, {0, 0}, color);
    Add(mesh, at, c + du - dv, n, {1, 0}, color);
    Add(mesh, at, c + du + dv, n, {1, 1}, color);
    Add(mesh, at, c - du + dv, n, {0, 1}, color);
    mesh.Quad(a, a + 1, a + 2, a + 3);
  }
}

void Sphere(MeshData& mesh, const Mat4& xf, float radius, int rings, int segments, Vec4 color) {
  // Fewer than 2 rings or 3 segments would enclose no volume.
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  const Placer at(xf);
  const uint32_t first = mesh.Base();
  // Rows run from the +y pole down to the -y pole. A pole is a full row of vertices at one
  // position, which keeps the row length constant for the indexing below.
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = std::numbers::pi_v<float> * v;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = kTwoPi * u;
      const Vec3 n(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
      Add(mesh, at, n * radius, n, {u, 1.0f - v}, color);
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 8 segments a row is 9 vertices long, so ring 1, segment 2 starts at 11 and joins 11,
      // 20, 21 and 12. At the poles one triangle of the quad collapses to nothing.
      const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      mesh.Quad(a, a + row, a + row + 1, a + 1);
    }
}

// A ring around the y axis: `major` is the distance from the axis to the tube's middle and `minor`
// the tube's own radius. The arc starts at +z and turns toward +x.
void Torus(MeshData& mesh, const Mat4& xf, float major, float minor, int majorSegments, int minorSegments,
           float arcDegrees, Vec4 color) {
  majorSegments = std::max(3, majorSegments);
  minorSegments = std::max(3, minorSegments);
  const float arc = glm::radians(std::clamp(arcDegrees, 1.0f, 360.0f));
  const Placer at(xf);
  const uint32_t first = mesh.Base();
  for (int i = 0; i <= majorSegments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(majorSegments);
    const float a = arc * u;
    const Vec3 out(std::sin(a), 0.0f, std::cos(a));
    for (int j = 0; j <= minorSegments; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(minorSegments);
      const float b = kTwoPi * v;
      const Vec3 n = out * std::cos(b) + Vec3(0, 1, 0) * std::sin(b);
      // u is scaled by the share of the full circle, so a 90 degree arc covers 0 to 0.25 and
      // patterns keep their density whatever the arc.
      Add(mesh, at, out * major + n * minor, n, {u * arc / kTwoPi, v}, color);
    }
  }
  const auto row = static_cast<uint32_t>(minorSegments + 1);
  for (int i = 0; i < majorSegments; ++i)
    for (int j = 0; j < minorSegments; ++j) {
      const uint32_t a = first + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
      mesh.Quad(a, a + row, a + row + 1, a + 1);
    }
  // A full ring meets itself and has no ends to close.
  if (arcDegrees >= 360.0f) return;
  // Close both ends of an open arc so neighbouring pieces read as one solid rope.
  for (const float a : {0.0f, arc}) {
    const Vec3 out(std::sin(a), 0.0f, std::cos(a));
    const Vec3 tangent(std::cos(a), 0.0f, -std::sin(a));
    // The start faces back against the sweep and the far end faces on along it.
    const Vec3 n = a == 0.0f ? -tangent : tangent;
    const uint32_t centre = Add(mesh, at, out * major, n, {0.5f, 0.5f}, color);
    // The end gets its own ring of vertices, because the wall's ring carries round normals and a
    // flat end needs a single one.
    const uint32_t ring = mesh.Base();
    for (int j = 0; j <= minorSegments; ++j) {
      const float b = kTwoPi * static_cast<float>(j) / static_cast<float>(minorSegments);
      Add(mesh, at, out * major + (out * std::cos(b) + Vec3(0, 1, 0) * std::sin(b)) * minor, n, {0.5f, 0.5f},
          color);
    }
    for (int j = 0; j < minorSegments; ++j) {
      const uint32_t k = ring + static_cast<uint32_t>(j);
      if (a == 0.0f)
        mesh.Triangle(centre, k, k + 1);
      else
        mesh.Triangle(centre, k + 1, k);
    }
  }
}

// Lies in the xz plane facing +y. Being open, it marks the current part two-sided, which applies
// to whatever else that part holds.
void Disc(MeshData& mesh, const Mat4& xf, float radius, int segments, Vec4 color) {
  mesh.MarkTwoSided();
  Cap(mesh, Placer(xf), 0.0f, radius, std::max(3, segments), true, color);
}

// Stands in the xy plane facing +z, with uv (0, 0) at the lower left corner; like Disc, it marks
// the current part two-sided.
void Quad(MeshData& mesh, const Mat4& xf, Vec2 size, Vec4 color) {
  mesh.MarkTwoSided();
  const Placer at(xf);
  const Vec2 h = size * 0.5f;
  const Vec3 n(0, 0, 1);
  const uint32_t a = Add(mesh, at, {-h.x, -h.y, 0}, n, {0, 0}, color);
  Add(mesh, at, {h.x, -h.y, 0}, n, {1, 0}, color);
  Add(mesh, at, {h.x, h.y, 0}, n, {1, 1}, color);
  Add(mesh, at, {-h.x, h.y, 0}, n, {0, 1}, color);
  mesh.Quad(a, a + 1, a + 2, a + 3);
}

namespace {

// Rings of `stripes * sidesPerStripe` sides at `samples + 1` steps along a sweep, each stripe its own part
// with its own vertices. `place(t, around)` answers a ring point and its outward normal, for t in [0, 1]
// along the sweep and `around` in turns; the sweep must run so that the sides wind toward the normals.
// With `outerSides` > 0 only that many sides either side of around 0 are made, and a flat floor across the
// chord between them (facing `floorNormal(t)`) closes the shell, for a ring whose other half always lies
// hidden against what it is wound on. Stripes left without sides get no part.
template <class Place, class FloorNormal>
void StripedSweep(MeshData& mesh, const Placer& at, int stripes, int sidesPerStripe, int samples, Place place,
                  bool capEnds, int slotShift, int outerSides, FloorNormal floorNormal) {
  stripes = std::max(1, stripes);
  sidesPerStripe = std::max(1, sidesPerStripe);
  samples = std::max(1, samples);
  const int sides = stripes * sidesPerStripe;
  // With 12 sides and `outerSides` 3, sides 0 to 2 and 9 to 11 are kept. If the kept sides would
  // cover the whole ring, it is built as a full one.
  const bool half = outerSides > 0 && 2 * outerSides < sides;
  const auto kept = [&](int side) { return !half || side < outerSides || side >= sides - outerSides; };
  const auto aroundOf = [sides](int side) { return static_cast<float>(side) / static_cast<float>(sides); };
  // A full ring's ends fan from its middle; a half ring's from the middle of its floor.
  const auto capCentre = [&](float t) {
    // Both cases average two ring points. The full ring's case takes points half a turn apart, so
    // it needs a cross-section whose middle lies halfway between them.
    return half ? (place(t, aroundOf(outerSides)).first + place(t, aroundOf(sides - outerSides)).first) * 0.5f
                : (place(t, 0.0f).first + place(t, 0.5f).first) * 0.5f;
  };
  for (int stripe = 0; stripe < stripes; ++stripe) {
    bool any = false;
    for (int k = 0; k < sidesPerStripe; ++k) any = any || kept(stripe * sidesPerStripe + k);
    // Tested before BeginPart, so that a stripe with no sides leaves no part behind.
    if (!any) continue;
    // The shift rotates which slot a stripe takes: 3 stripes shifted by 1 use slots 1, 2 and 0. It
    // must not be negative, because % would then give a negative slot.
    mesh.BeginPart((stripe + slotShift) % stripes);
    if (!capEnds) mesh.MarkTwoSided();  // seen from an open end, its inside shows
    const uint32_t first = mesh.Base();
    for (int j = 0; j <= samples; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(samples);
      // A stripe's last column repeats the next stripe's first, so that the colours meet in a hard
      // edge. Dropped sides still get vertices here, which keeps the row length constant; they are
      // left out when the quads are made.
      for (int k = 0; k <= sidesPerStripe; ++k) {
        const float around = aroundOf(stripe * sidesPerStripe + k);
        const auto [point, normal] = place(t, around);
        Add(mesh, at, point, normal, {around * static_cast<float>(stripes), t}, Vec4(1.0f));
      }
    }
    const auto row = static_cast<uint32_t>(sidesPerStripe + 1);
    for (int j = 0; j < samples; ++j)
      for (int k = 0; k < sidesPerStripe; ++k) {
        if (!kept(stripe * sidesPerStripe + k)) continue;
        const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(k);
        mesh.Quad(a, a + 1, a + row + 1, a + row);
      }
    if (!capEnds) continue;
    for (const float t : {0.0f, 1.0f}) {
      // Flat wedges from the ring's centre, facing out of the sweep's end.
      const Vec3 centre = capCentre(t);
      // A short step from the end into the sweep, at either end, so its negation points out of the
      // shell at both. The two samples must not coincide, or there is no direction to normalize.
      const Vec3 along = place(t == 0.0f ? 0.01f : 0.99f, 0.0f).first - place(t, 0.0f).first;
      const Vec3 out = glm::normalize(-along);
      const uint32_t c = Add(mesh, at, centre, out, {0.5f, t}, Vec4(1.0f));
      for (int k = 0; k < sidesPerStripe; ++k) {
        const int side = stripe * sidesPerStripe + k;
        if (!kept(side)) continue;
        // The wedge has corners of its own, as it needs the flat end normal and not the wall's
        // rounded one.
        const uint32_t a = Add(mesh, at, place(t, aroundOf(side)).first, out, {0.5f, t}, Vec4(1.0f));
        const uint32_t b = Add(mesh, at, place(t, aroundOf(side + 1)).first, out, {0.5f, t}, Vec4(1.0f));
        // The two ends face opposite ways, so their winding is opposite too.
        if (t == 0.0f)
          mesh.Triangle(c, b, a);
        else
          mesh.Triangle(c, a, b);
      }
    }
  }
  // Past this point the ring is a half one. Its last side is always kept, so the last stripe is
  // sure to have a part and the floor lands in that one.
  if (!half) return;
  // The floor, in the last stripe's part: from the chord's end after the kept sides to its middle, and
  // from there to its other end, so that its edges meet the end wedges'.
  const uint32_t first = mesh.Base();
  for (int j = 0; j <= samples; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(samples);
    const Vec3 n = floorNormal(t);
    Add(mesh, at, place(t, aroundOf(outerSides)).first, n, {0.0f, t}, Vec4(1.0f));
    Add(mesh, at, capCentre(t), n, {0.5f, t}, Vec4(1.0f));
    Add(mesh, at, place(t, aroundOf(sides - outerSides)).first, n, {1.0f, t}, Vec4(1.0f));
  }
  for (int j = 0; j < samples; ++j)
    for (uint32_t k = 0; k < 2; ++k) {
      // Floor rows are three vertices long: j = 1 and k = 1 give a = 4, joining 4, 5, 8 and 7,
      // counted from `first`.
      const uint32_t a = first + static_cast<uint32_t>(j) * 3 + k;
      mesh.Quad(a, a + 1, a + 4, a + 3);
    }
}

// The full-ring form: zero outer sides means no floor is made, so the placeholder normal is never
// asked for.
template <class Place>
void StripedSweep(MeshData& mesh, const Placer& at, int stripes, int sidesPerStripe, int samples, Place place,
                  bool capEnds, int slotShift) {
  StripedSweep(mesh, at, stripes, sidesPerStripe, samples, place, capEnds, slotShift, 0,
               [](float) { return Vec3(0.0f); });
}

}  // namespace

// A rope standing on y = 0 and rising to `length`, open at both ends and therefore two-sided.
void TwistedStripes(MeshData& mesh, float radius, float length, int stripes, int sidesPerStripe, int samples,
                    float turns) {
  StripedSweep(
      mesh, Placer(Mat4(1.0f)), stripes, sidesPerStripe, samples,
      [&](float t, float around) {
        // The twist adds to the angle as the sweep rises: with `turns` at 0.5, a stripe that
        // starts facing +z ends facing -z. The normal stays radial because twisting moves points
        // along the cylinder without changing its surface.
        const float a = kTwoPi * (around + turns * t);
        const Vec3 n(std::sin(a), 0.0f, std::cos(a));
        return std::pair(n * radius + Vec3(0.0f, length * t, 0.0f), n);
      },
      false, 0);
}

// Sweeps an elliptical cross-section around the y axis, `minorOut` being its half width away from
// the axis and `minorAlong` its half width along it. Both must be non-zero, as the normal divides
// by them. An arc short of 360 degrees gets closed ends; a full circle has none, and StripedSweep
// marks its parts two-sided.
void StripedArc(MeshData& mesh, const Mat4& xf, float major, float minorAlong, float minorOut,
                float arcDegrees, int segments, int stripes, int sidesPerStripe, int slotShift,
                bool outerHalf) {
  stripes = std::max(1, stripes);
  // Brings any shift into 0 to stripes - 1, negative ones included: -1 with 3 stripes becomes 2.
  slotShift = ((slotShift % stripes) + stripes) % stripes;
  const float arc = glm::radians(std::clamp(arcDegrees, 1.0f, 360.0f));
  // Repeats StripedSweep's own limits so both agree on the number of sides. The quarter below is
  // rounded up, so 10 sides keep 3 on either side of 0, not 2.
  const int sides = stripes * std::max(1, sidesPerStripe);
  // The sides that reach the outer half of the cross-section (around within a quarter turn of 0).
  const int outerSides = outerHalf ? (sides + 3) / 4 : 0;
  StripedSweep(
      mesh, Placer(xf), stripes, sidesPerStripe, segments,
      [&](float t, float around) {
        const float a = arc * t;
        const Vec3 out(std::sin(a), 0.0f, std::cos(a));
        // Equal steps of `around` are equal steps across the rope seen from outside or inside, so every
        // stripe there shows the same width: the sine of the angle is a triangle wave of `around`.
        const float x = std::fmod(around * 4.0f, 4.0f);
        const float pi = kTwoPi * 0.5f;
        float b = 0.0f;
        // The four branches are the quarters of the ring. Around 0.125 gives x = 0.5 and an angle
        // of 30 degrees, whose sine is 0.5: half the quarter covers half the width. Around 1 wraps
        // to x = 0, the same point as the start, so the ring closes.
        if (x < 1.0f)
          b = std::asin(x);
        else if (x < 2.0f)
          b = pi - std::asin(2.0f - x);
        else if (x < 3.0f)
          b = pi + std::asin(x - 2.0f);
        else
          b = kTwoPi - std::asin(std::min(1.0f, 4.0f - x));
        // Around the minor ellipse the other way than Torus's rings, so that the sides face outward.
        const Vec3 point =
            out * (major + std::cos(b) * minorOut) - Vec3(0, 1, 0) * (std::sin(b) * minorAlong);
        // An ellipse's normal divides by the half widths where the point multiplies by them; the
        // direction from the centre would be right for a circle alone.
        const Vec3 normal =
            glm::normalize(out * (std::cos(b) / minorOut) - Vec3(0, 1, 0) * (std::sin(b) / minorAlong));
        return std::pair(point, normal);
      },
      arcDegrees < 360.0f, slotShift, outerSides,
      // The floor faces the axis.
      [&](float t) { return -Vec3(std::sin(arc * t), 0.0f, std::cos(arc * t)); });
}

// Builds a closed round tube along a path given in the mesh's own space. `vOffset` is the v of the
// first point, so a caller can shift the pattern along the tube. Fewer than two points add
// nothing.
void Tube(MeshData& mesh, const Vec3* points, size_t count, float radius, int sides, Vec4 color,
          float vOffset) {
  if (!points || count < 2) return;
  sides = std::max(3, sides);
  const Placer at(Mat4(1.0f));
  // Frames carried along the path so the tube never twists where the path bends.
  Vec3 tangent = points[1] - points[0];
  if (glm::length(tangent) < 1e-6f) tangent = Vec3(0, 1, 0);
  tangent = glm::normalize(tangent);
  // Any axis clearly not parallel to the path will do as a start; a parallel one would make the
  // cross product zero.
  Vec3 side = std::abs(tangent.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 normal = glm::normalize(glm::cross(side, tangent));
  float along = vOffset;
  const uint32_t first = mesh.Base();
  for (size_t i = 0; i < count; ++i) {
    // v grows by real distance, so the pattern is not stretched where points lie further apart.
    if (i > 0) along += glm::length(points[i] - points[i - 1]);
    Vec3 next = i + 1 < count ? points[i + 1] - points[i] : points[i] - points[i - 1];
    // A repeated point gives no direction, so its ring reuses the frame of the one before.
    if (glm::length(next) > 1e-6f) {
      next = glm::normalize(next);
      // At a bend the ring is aimed halfway between the incoming and outgoing directions. Removing
      // the part of the old normal that lies along that direction turns it as little as possible,
      // which is what keeps twist out.
      const Vec3 t = i == 0 ? next : glm::normalize(tangent + next);
      normal = glm::normalize(normal - t * glm::dot(normal, t));
      tangent = next;
    }
    const Vec3 binormal = glm::cross(tangent, normal);
    for (int s = 0; s <= sides; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(sides);
      const float a = kTwoPi * u;
      const Vec3 n = normal * std::cos(a) + binormal * std::sin(a);
      Add(mesh, at, points[i] + n * radius, n, {u, along}, color);
    }
  }
  const auto row = static_cast<uint32_t>(sides + 1);
  for (size_t i = 0; i + 1 < count; ++i)
    for (int s = 0; s < sides; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(s);
      // The ring turns from `normal` toward `binormal`, so this order faces outward; Torus and
      // Sphere step through their grids the other way and use the mirrored order.
      mesh.Quad(a, a + 1, a + row + 1, a + row);
    }
  for (const size_t end : {size_t{0}, count - 1}) {
    // Both directions point away from the tube, taken from the first and the last segment.
    const Vec3 dir = end == 0 ? points[0] - points[1] : points[end] - points[end - 1];
    const Vec3 n = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, 1, 0);
    const uint32_t centre = Add(mesh, at, points[end], n, {0.5f, along}, color);
    // The ends reuse the wall's ring, whose normals point sideways, so the shading runs smoothly
    // from the rim to the centre instead of showing a flat disc as Torus's ends do.
    const uint32_t ring = first + static_cast<uint32_t>(end) * row;
    for (int s = 0; s < sides; ++s) {
      const uint32_t k = ring + static_cast<uint32_t>(s);
      if (end == 0)
        mesh.Triangle(centre, k + 1, k);
      else
        mesh.Triangle(centre, k, k + 1);
    }
  }
}

}  // namespace lumora::primitives
