#include "platform/gl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {

namespace {

bool Intersects(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Bounds(const UiVertex* quad) {
  float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, quad[i].x);
    maxX = std::max(maxX, quad[i].x);
    minY = std::min(minY, quad[i].y);
    maxY = std::max(maxY, quad[i].y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Screen-aligned with corners in Push order: the shape-local position is then linear in x and y apiece.
bool IsAxisAligned(const UiVertex* q) {
  return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x && q[1].x > q[0].x &&
         q[3].y > q[0].y;
}

bool IsSolidBox(const UiVertex* q) {
  return q[0].shape[0] == 0.0f && q[0].a >= 1.0f && q[0].extra[0] == 0.0f && q[0].extra[3] == 0.0f &&
         IsAxisAligned(q);
}

constexpr size_t kMostPieces = 8;

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  pendingGlyphs_.clear();
  pendingAreas_.clear();
}

void UiBatch::Finish() {
  FlushGlyphs();
  TrimHidden();
}

bool UiBatch::FindOccluders() {
  occluders_.clear();
  // Half a pixel past the edge's smoothing, so a box's alpha is 1 wherever it is said to be solid.
  const float margin = pad_ * 0.5f;
  for (size_t i = 0; i + 4 <= vertices_.size(); i += 4) {
    const UiVertex* q = &vertices_[i];
    if (!IsSolidBox(q)) continue;
    const Vec2 centre((q[0].x + q[2].x) * 0.5f, (q[0].y + q[2].y) * 0.5f);
    const float hx = q[0].shape[1], hy = q[0].shape[2];
    const float corner = std::max(q[0].shape[3], margin);
    const auto band = [&](float x, float y) { return Rect{centre.x - x, centre.y - y, 2.0f * x, 2.0f * y}; };
    const Rect wide = band(hx - margin, hy - corner);
    const Rect tall = band(hx - corner, hy - margin);
    if (wide.width <= 0.0f || wide.height <= 0.0f || tall.width <= 0.0f || tall.height <= 0.0f) continue;
    occluders_.push_back({i / 4, {wide, tall}});
  }
  return !occluders_.empty();
}

void UiBatch::Subtract(const Rect& band) {
  cut_.clear();
  for (const Rect& p : pieces_) {
    if (!Intersects(p, band)) {
      cut_.push_back(p);
      continue;
    }
    const float x0 = std::max(p.x, band.x), x1 = std::min(p.x + p.width, band.x + band.width);
    const float y0 = std::max(p.y, band.y), y1 = std::min(p.y + p.height, band.y + band.height);
    const Rect rest[4] = {{p.x, p.y, p.width, y0 - p.y},
                          {p.x, y1, p.width, p.y + p.height - y1},
                          {p.x, y0, x0 - p.x, y1 - y0},
                          {x1, y0, p.x + p.width - x1, y1 - y0}};
    for (const Rect& r : rest)
      if (r.width > 0.0f && r.height > 0.0f) cut_.push_back(r);
  }
  // Past a few pieces the saved pixels no longer pay for the extra triangles.
  if (cut_.size() <= kMostPieces) pieces_.swap(cut_);
}

void UiBatch::AppendPiece(const UiVertex* q, const Rect& piece) {
  const float toLocalX = (q[1].lx - q[0].lx) / (q[1].x - q[0].x);
  const float toLocalY = (q[3].ly - q[0].ly) / (q[3].y - q[0].y);
  const float xs[2] = {piece.x, piece.x + piece.width};
  const float ys[2] = {piece.y, piece.y + piece.height};
  UiVertex out[4] = {q[0], q[1], q[2], q[3]};
  const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    out[i].x = xs[corner[i][0]];
    out[i].y = ys[corner[i][1]];
    out[i].lx = q[0].lx + (out[i].x - q[0].x) * toLocalX;
    out[i].ly = q[0].ly + (out[i].y - q[0].y) * toLocalY;
  }
  Append(out, false);
}

void UiBatch::TrimHidden() {
  if (!FindOccluders()) return;
  untrimmed_.swap(vertices_);
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  size_t nextOccluder = 0;
  for (size_t i = 0; i + 4 <= untrimmed_.size(); i += 4) {
    const UiVertex* q = &untrimmed_[i];
    const size_t quad = i / 4;
    while (nextOccluder < occluders_.size() && occluders_[nextOccluder].quad <= quad) ++nextOccluder;
    const bool glyph = q[0].shape[0] == 1.0f;
    if (glyph || nextOccluder == occluders_.size() || !IsAxisAligned(q)) {
      Append(q, glyph);
      continue;
    }
    pieces_.clear();
    pieces_.push_back(Bounds(q));
    for (size_t k = nextOccluder; k < occluders_.size() && !pieces_.empty(); ++k)
      for (const Rect& band : occluders_[k].bands) Subtract(band);
    for (const Rect& piece : pieces_) AppendPiece(q, piece);
  }
}

void UiBatch::Append(const UiVertex* quad, bool glyphs) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), quad, quad + 4);
  if (runs_.empty() || runs_.back().glyphs != glyphs)
    runs_.push_back(UiRun{glyphs, static_cast<uint32_t>(indices_.size()), 0});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  runs_.back().indexCount += 6;
}

bool UiBatch::CoversWaitingGlyphs(const Rect& bounds) const {
  for (const Rect& area : pendingAreas_)
    if (Intersects(area, bounds)) return true;
  return false;
}

void UiBatch::FlushGlyphs() {
  for (size_t i = 0; i + 4 <= pendingGlyphs_.size(); i += 4) Append(&pendingGlyphs_[i], true);
  pendingGlyphs_.clear();
  pendingAreas_.clear();
}

void UiBatch::Push(const Vec2 (&corners)[4], const Vec2 (&locals)[4], const Color& c, const float (&shape)[4],
                   const float (&extra)[4]) {
  UiVertex quad[4];
  for (int i = 0; i < 4; ++i) {
    quad[i] = UiVertex{corners[i].x, corners[i].y, locals[i].x, locals[i].y, c.r, c.g, c.b, c.a, {}, {}};
    std::memcpy(quad[i].shape, shape, sizeof(quad[i].shape));
    std::memcpy(quad[i].extra, extra, sizeof(quad[i].extra));
  }
  const bool glyph = shape[0] == 1.0f;
  if (!glyph) {
    // A shape over a waiting glyph would end up under it: the glyphs go first.
    if (!pendingAreas_.empty() && CoversWaitingGlyphs(Bounds(quad))) FlushGlyphs();
    Append(quad, false);
    return;
  }
  pendingGlyphs_.insert(pendingGlyphs_.end(), quad, quad + 4);
  const Rect area = Bounds(quad);
  // Glyphs of one line touch one another: one rectangle for the line keeps the overlap test short.
  if (!pendingAreas_.empty()) {
    Rect& last = pendingAreas_.back();
    if (Intersects(last, Rect{area.x - area.width * 0.5f, area.y, area.width * 2.0f, area.height})) {
      const float x0 = std::min(last.x, area.x), y0 = std::min(last.y, area.y);
      const float x1 = std::max(last.x + last.width, area.x + area.width);
      const float y1 = std::max(last.y + last.height, area.y + area.height);
      last = Rect{x0, y0, x1 - x0, y1 - y0};
      return;
    }
  }
  pendingAreas_.push_back(area);
}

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
  const float radius = std::min(corner, std::min(half.x, half.y));
  const float shape[4] = {0.0f, half.x, half.y, radius};
  const float extra[4] = {static_cast<float>(fill.mode), fill.amount, topLight, soft};
  Oriented(r.Center(), half + Vec2(soft), 0.0f, c, shape, extra);
}

void UiBatch::BoxOutline(const Rect& r, const Color& c, float corner, float width) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f || width <= 0.0f) return;
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  const float radius = std::min(corner, std::min(half.x, half.y));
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
