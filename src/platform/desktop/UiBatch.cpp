/*
 * Collects UI shapes as quads in one vertex list and one index list, which grow until Clear. Most
 * shapes describe themselves in four shape and four extra numbers and go through Oriented, which
 * pads and turns the quad; glyphs go straight to Push. The numbers are repeated on all four
 * corners, while the local coordinates differ from corner to corner.
 */
#include "platform/desktop/UiBatch.h"

#include <cmath>
#include <cstring>

namespace lumora {

void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

// The corners must go round the quad in order, because the two triangles share the diagonal from
// the first to the third. With 4 vertices already stored, the indices are 4, 5, 6 and 4, 6, 7.
void UiBatch::Push(const Vec2 (&corners)[4], const Vec2 (&locals)[4], const Color& c, const float (&shape)[4],
                   const float (&extra)[4]) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    UiVertex v{corners[i].x, corners[i].y, locals[i].x, locals[i].y, c.r, c.g, c.b, c.a, {}, {}};
    std::memcpy(v.shape, shape, sizeof(v.shape));
    std::memcpy(v.extra, extra, sizeof(v.extra));
    vertices_.push_back(v);
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Only the corners are turned; the locals stay in the shape's own axes. The padding makes the quad
// larger than the size given in shape, leaving room around the edge.
void UiBatch::Oriented(Vec2 centre, Vec2 halfSize, float degrees, const Color& c, const float (&shape)[4],
                       const float (&extra)[4]) {
  const Vec2 h = halfSize + Vec2(pad_);
  const float a = glm::radians(degrees);
  const Vec2 x(std::cos(a), std::sin(a));
  const Vec2 y(-x.y, x.x);
  const Vec2 locals[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = centre + x * locals[i].x + y * locals[i].y;
  Push(corners, locals, c, shape, extra);
}

void UiBatch::Box(const Rect& r, const Color& c, float corner, float topLight, UiFill fill, float soft) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  // A corner cannot exceed half the shorter side: 16 on a 100 x 20 box becomes 10.
  const float radius = std::min(corner, std::min(half.x, half.y));
  const float shape[4] = {0.0f, half.x, half.y, radius};
  const float extra[4] = {static_cast<float>(fill.mode), fill.amount, topLight, soft};
  Oriented(r.Center(), half + Vec2(soft), 0.0f, c, shape, extra);
}

void UiBatch::BoxOutline(const Rect& r, const Color& c, float corner, float width) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f || width <= 0.0f) return;
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  const float radius = std::min(corner, std::min(half.x, half.y));
  // The other slots are taken, so the width travels with the first number: a width of 2 sends 7.
  const float shape[4] = {5.0f + width, half.x, half.y, radius};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  Oriented(r.Center(), half, 0.0f, c, shape, extra);
}

void UiBatch::Circle(Vec2 centre, float radius, const Color& c, float ring, UiFill fill, float soft) {
  if (radius <= 0.0f || c.a <= 0.0f) return;
  const float shape[4] = {2.0f, radius, ring, 0.0f};
  const float extra[4] = {static_cast<float>(fill.mode), fill.amount, 0.0f, soft};
  Oriented(centre, Vec2(radius + soft), 0.0f, c, shape, extra);
}

// Drawn as a turned box with fully rounded ends. From (0, 0) to (30, 40) with radius 5 the length
// is 50, the half size 30 by 5 and the angle about 53 degrees. Equal ends give a circle.
void UiBatch::Capsule(Vec2 a, Vec2 b, float radius, const Color& c) {
  const Vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const Vec2 half(length * 0.5f + radius, radius);
  const float shape[4] = {0.0f, half.x, half.y, radius};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  const float degrees = length > 0.0f ? glm::degrees(std::atan2(d.y, d.x)) : 0.0f;
  Oriented((a + b) * 0.5f, half, degrees, c, shape, extra);
}

void UiBatch::Triangle(Vec2 centre, Vec2 halfSize, float degrees, const Color& c) {
  const float shape[4] = {3.0f, halfSize.x, halfSize.y, 0.0f};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  Oriented(centre, halfSize, degrees, c, shape, extra);
}

void UiBatch::Star(Vec2 centre, float radius, float inner, const Color& c) {
  const float shape[4] = {4.0f, radius, inner, 0.0f};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  Oriented(centre, Vec2(radius), 0.0f, c, shape, extra);
}

// The locals carry texture coordinates here, uv0 at the rectangle's origin and uv1 at the opposite
// corner, so no padding is added.
void UiBatch::Glyph(const Rect& quad, Vec2 uv0, Vec2 uv1, const Color& c, float soft, float outline) {
  const Vec2 corners[4] = {{quad.x, quad.y},
                           {quad.x + quad.width, quad.y},
                           {quad.x + quad.width, quad.y + quad.height},
                           {quad.x, quad.y + quad.height}};
  const Vec2 locals[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  const float shape[4] = {1.0f, soft, outline, 0.0f};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  Push(corners, locals, c, shape, extra);
}

// Hashes the vertices' bits in order, so a reordered batch normally gives another value. The
// indices are left out because they follow from the number of vertices.
uint64_t UiBatch::Digest() const {
  uint64_t h = 1469598103934665603ull;
  for (const UiVertex& v : vertices_) {
    uint32_t words[sizeof(UiVertex) / 4];
    std::memcpy(words, &v, sizeof(words));
    for (uint32_t w : words) h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

}  // namespace lumora
