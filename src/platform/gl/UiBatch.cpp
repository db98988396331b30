/*
 * Collects a frame's shapes and glyphs as quads of four vertices and turns them into index runs,
 * one run per stretch of quads sharing a pass. The shape calls build parameters and go through
 * Push, which appends shapes at once but holds glyphs back until a shape overlaps them. Finish
 * then places the last glyphs, cuts away what later solid boxes hide and cuts the holes out of
 * outlines and rings, rebuilding the buffers through Append as it goes. The order is Clear,
 * drawing, one Finish, then reading the buffers. The pixel size must be set before drawing and
 * stay put until Finish, as both use pad_.
 */
#include "platform/gl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gl/FrameHash.h"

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

// Only kind 0 at full alpha, with no partial fill (extra[0]) and no soft edge (extra[3]), can hide
// what lies below it.
bool IsSolidBox(const UiVertex* q) {
  return q[0].shape[0] == 0.0f && q[0].a >= 1.0f && q[0].extra[0] == 0.0f && q[0].extra[3] == 0.0f &&
         IsAxisAligned(q);
}

constexpr size_t kMostPieces = 8;

// shape[0] is the kind: 0 box, 1 glyph, 2 circle, 3 triangle, 4 star, and 5 plus the line width
// for an outline. extra[0] is the fill mode, so a partly filled box or circle moves to the Rare
// pass. The codes must match those written by the shape methods below.
UiPass PassOf(const UiVertex& v) {
  if (v.shape[0] == 1.0f) return UiPass::Glyphs;
  if (v.shape[0] == 3.0f || v.shape[0] == 4.0f || v.extra[0] > 0.5f) return UiPass::Rare;
  return UiPass::Shapes;
}

// Where a rounded box with half size `half` and corner radius `corner` reaches `inset` inside its edge:
// a wide band and a tall one, leaving out the rounded corners.
void InsetCross(Vec2 half, float corner, float inset, Rect (&bands)[2]) {
  const float c = std::max(corner, inset);
  bands[0] = {-(half.x - inset), -(half.y - c), 2.0f * (half.x - inset), 2.0f * (half.y - c)};
  bands[1] = {-(half.x - c), -(half.y - inset), 2.0f * (half.x - c), 2.0f * (half.y - inset)};
}

// Two bands inside a circle, at 30 and 60 degrees: about four fifths of it.
void CircleCross(float radius, Rect (&bands)[2]) {
  const float a = radius * 0.8660254f, b = radius * 0.5f;
  bands[0] = {-a, -b, 2.0f * a, 2.0f * b};
  bands[1] = {-b, -a, 2.0f * b, 2.0f * a};
}

bool Inside(const Rect& r, float x, float y) {
  return x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
}

// The distinct values of `v` within [lo, hi], both ends included, sorted; returns how many.
int Breaks(float (&v)[6], float lo, float hi) {
  for (float& x : v) x = std::clamp(x, lo, hi);
  std::sort(std::begin(v), std::end(v));
  return static_cast<int>(std::unique(std::begin(v), std::end(v)) - std::begin(v));
}

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  pendingGlyphs_.clear();
  pendingAreas_.clear();
}

// Waiting glyphs must be placed first, or the rebuilding passes would miss them. Finish runs once
// per Clear: FindOccluders takes the middle of a quad for the centre of its box, which holds only
// while quads are untrimmed.
void UiBatch::Finish() {
  FlushGlyphs();
  TrimHidden();
  CutHoles();
}

bool UiBatch::FindOccluders() {
  occluders_.clear();
  // Half a pixel past the edge's smoothing, so a box's alpha is 1 wherever it is said to be solid.
  const float margin = pad_ * 0.5f;
  // Occluders come out in ascending quad order, which TrimHidden relies on.
  for (size_t i = 0; i + 4 <= vertices_.size(); i += 4) {
    const UiVertex* q = &vertices_[i];
    if (!IsSolidBox(q)) continue;
    const Vec2 centre((q[0].x + q[2].x) * 0.5f, (q[0].y + q[2].y) * 0.5f);
    const float hx = q[0].shape[1], hy = q[0].shape[2];
    const float corner = std::max(q[0].shape[3], margin);
    const auto band = [&](float x, float y) { return Rect{centre.x - x, centre.y - y, 2.0f * x, 2.0f * y}; };
    // A box 100 by 40 with corner 10 and margin 1 gives bands of 98 by 20 and 80 by 38.
    const Rect wide = band(hx - margin, hy - corner);
    const Rect tall = band(hx - corner, hy - margin);
    // A pill's corner equals half its shorter side, so one band has no area and the pill is not
    // used as an occluder.
    if (wide.width <= 0.0f || wide.height <= 0.0f || tall.width <= 0.0f || tall.height <= 0.0f) continue;
    occluders_.push_back({i / 4, {wide, tall}});
  }
  return !occluders_.empty();
}

// Replaces each piece the band overlaps with up to four rectangles: two full-width strips at its
// low and high y, and the left and right remains between them. Taking {20, 30, 50, 40} out of {0,
// 0, 100, 100} leaves {0, 0, 100, 30}, {0, 70, 100, 30}, {0, 30, 20, 40} and {70, 30, 30, 40}.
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

// The local position is interpolated so each canvas point keeps the value it had in the whole
// quad. If x 0 to 40 maps to lx -20 to 20, a piece starting at x 10 starts at lx -10. Colour,
// shape and extra are copied unchanged. The quad must be axis-aligned.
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
  Append(out);
}

void UiBatch::TrimHidden() {
  if (!FindOccluders()) return;
  // Swapping rather than copying keeps both buffers' capacity for later frames.
  untrimmed_.swap(vertices_);
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  size_t nextOccluder = 0;
  for (size_t i = 0; i + 4 <= untrimmed_.size(); i += 4) {
    const UiVertex* q = &untrimmed_[i];
    const size_t quad = i / 4;
    while (nextOccluder < occluders_.size() && occluders_[nextOccluder].quad <= quad) ++nextOccluder;
    // Glyphs, turned quads and quads with no solid box after them pass through whole.
    if (q[0].shape[0] == 1.0f || nextOccluder == occluders_.size() || !IsAxisAligned(q)) {
      Append(q);
      continue;
    }
    pieces_.clear();
    pieces_.push_back(Bounds(q));
    // Only boxes drawn after this quad count; an earlier one lies beneath it. An occluder may
    // itself be trimmed, but only where a still later box is solid, so what it hid stays hidden.
    // When no piece is left the quad disappears.
    for (size_t k = nextOccluder; k < occluders_.size() && !pieces_.empty(); ++k)
      for (const Rect& band : occluders_[k].bands) Subtract(band);
    for (const Rect& piece : pieces_) AppendPiece(q, piece);
  }
}

// Finds two canvas rectangles inside the empty middle of an outline or ring, and returns false
// when there is no hole worth cutting.
bool UiBatch::FindHole(const UiVertex* q, Hole& hole) const {
  if (!IsAxisAligned(q) || q[1].lx <= q[0].lx || q[3].ly <= q[0].ly) return false;
  // A pixel past the shader's edge smoothing (three quarters of one), so what is left looks as before.
  const float pixel = pad_ * 0.5f;
  // A soft edge spreads by extra[3], so the hole has to start that much further in.
  const float margin = pixel + q[0].extra[3];
  const float kind = q[0].shape[0];
  if (kind >= 5.0f) {
    // kind - 5 recovers the line width. A box 100 by 40 with corner 10, width 3 and a pixel of 1
    // has an inset of 4, giving bands of 92 by 20 and 80 by 32.
    InsetCross(Vec2(q[0].shape[1], q[0].shape[2]), q[0].shape[3], kind - 5.0f + margin, hole.bands);
  } else if (kind == 2.0f && q[0].shape[2] > 0.0f) {
    CircleCross(q[0].shape[1] - q[0].shape[2] - margin, hole.bands);
  } else {
    return false;
  }
  // Slivers save too few pixels to pay for their triangles, and llvmpipe shades 4x4 blocks.
  const float least = 8.0f * pixel;
  const float sx = (q[1].x - q[0].x) / (q[1].lx - q[0].lx), sy = (q[3].y - q[0].y) / (q[3].ly - q[0].ly);
  // The centre is where the local position is zero. The quad's own middle would not do, because
  // TrimHidden may have left only part of the shape.
  const Vec2 centre(q[0].x - q[0].lx * sx, q[0].y - q[0].ly * sy);
  Rect(&b)[2] = hole.bands;
  for (Rect& r : b) r = {centre.x + r.x * sx, centre.y + r.y * sy, r.width * sx, r.height * sy};
  const bool keep[2] = {b[0].width >= least && b[0].height >= least,
                        b[1].width >= least && b[1].height >= least};
  if (!keep[0] && !keep[1]) return false;
  // A band left out takes the other's place, which changes neither the union nor the cuts.
  if (!keep[0]) b[0] = b[1];
  if (!keep[1]) b[1] = b[0];
  return true;
}

// The edges of the quad and both bands form a grid of at most five by five cells. No band edge
// crosses a cell, so testing its middle settles the whole cell. The 100 by 40 outline above, with
// a pad of 2, has five rows giving 1, 2, 2, 2 and 1 pieces.
void UiBatch::CutHole(const UiVertex* q, const Hole& hole) {
  const Rect p = Bounds(q);
  const Rect(&b)[2] = hole.bands;
  // A trimmed piece may lie wholly on the line, away from the hole.
  if (!Intersects(p, b[0]) && !Intersects(p, b[1])) {
    Append(q);
    return;
  }
  float xs[6] = {p.x, p.x + p.width, b[0].x, b[0].x + b[0].width, b[1].x, b[1].x + b[1].width};
  float ys[6] = {p.y, p.y + p.height, b[0].y, b[0].y + b[0].height, b[1].y, b[1].y + b[1].height};
  const int columns = Breaks(xs, p.x, p.x + p.width), rows = Breaks(ys, p.y, p.y + p.height);
  for (int j = 0; j + 1 < rows; ++j) {
    const float y = (ys[j] + ys[j + 1]) * 0.5f;
    const auto inHole = [&](int i) {
      const float x = (xs[i] + xs[i + 1]) * 0.5f;
      return Inside(b[0], x, y) || Inside(b[1], x, y);
    };
    // Neighbouring cells of a row outside the hole become one piece.
    int start = 0;
    for (int i = 0; i + 1 < columns; ++i) {
      const bool in = inHole(i);
      // The run goes on while the next cell is on the same side; it is closed at a change or at
      // the end of the row.
      if (i + 2 < columns && inHole(i + 1) == in) continue;
      if (!in) AppendPiece(q, Rect{xs[start], ys[j], xs[i + 1] - xs[start], ys[j + 1] - ys[j]});
      start = i + 1;
    }
  }
}

void UiBatch::CutHoles() {
  uncut_.swap(vertices_);
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  Hole hole;
  for (size_t i = 0; i + 4 <= uncut_.size(); i += 4) {
    const UiVertex* q = &uncut_[i];
    if (q[0].shape[0] != 1.0f && FindHole(q, hole))
      CutHole(q, hole);
    else
      Append(q);
  }
}

// Copies one quad and adds its triangles 0-1-2 and 0-2-3, extending the last run if the pass is
// the same. One vertex is enough to choose the pass, as all four carry the same shape and extra.
void UiBatch::Append(const UiVertex* quad) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), quad, quad + 4);
  const UiPass pass = PassOf(quad[0]);
  if (runs_.empty() || runs_.back().pass != pass)
    runs_.push_back(UiRun{pass, static_cast<uint32_t>(indices_.size()), 0});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  runs_.back().indexCount += 6;
}

bool UiBatch::CoversWaitingGlyphs(const Rect& bounds) const {
  for (const Rect& area : pendingAreas_)
    if (Intersects(area, bounds)) return true;
  return false;
}

// Glyphs keep the order they were pushed in, so overlapping ones still stack correctly.
void UiBatch::FlushGlyphs() {
  for (size_t i = 0; i + 4 <= pendingGlyphs_.size(); i += 4) Append(&pendingGlyphs_[i]);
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
    Append(quad);
    return;
  }
  // A glyph can wait because shapes that do not touch it may be drawn before or after it with the
  // same result.
  pendingGlyphs_.insert(pendingGlyphs_.end(), quad, quad + 4);
  const Rect area = Bounds(quad);
  // Glyphs of one line touch one another: one rectangle for the line keeps the overlap test short.
  if (!pendingAreas_.empty()) {
    Rect& last = pendingAreas_.back();
    // The glyph is widened by half its width on each side to bridge small gaps: one at x 100, 10
    // wide, joins an area reaching past 95. The merged rectangle may include blank space, which
    // can only cause an earlier flush, not a wrong order.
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
  // The quad grows by pad_ but `shape` keeps the true size, so the local position runs past the
  // shape's edge.
  const Vec2 h = halfSize + Vec2(pad_);
  const float a = glm::radians(degrees);
  const Vec2 x(std::cos(a), std::sin(a));
  const Vec2 y(-x.y, x.x);
  // The corner order, counter-clockwise from the lowest x and y, is what IsAxisAligned,
  // AppendPiece and the indices in Append expect.
  const Vec2 locals[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = centre + x * locals[i].x + y * locals[i].y;
  Push(corners, locals, c, shape, extra);
}

void UiBatch::Box(const Rect& r, const Color& c, float corner, float topLight, UiFill fill, float soft) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  // The corner is limited to half the shorter side: a box 100 by 40 asked for corner 30 gets 20
  // and becomes a pill.
  const float radius = std::min(corner, std::min(half.x, half.y));
  const float shape[4] = {0.0f, half.x, half.y, radius};
  const float extra[4] = {static_cast<float>(fill.mode), fill.amount, topLight, soft};
  Oriented(r.Center(), half + Vec2(soft), 0.0f, c, shape, extra);
}

void UiBatch::BoxOutline(const Rect& r, const Color& c, float corner, float width) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f || width <= 0.0f) return;
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  const float radius = std::min(corner, std::min(half.x, half.y));
  // The line width travels in the kind itself, so width 3 is stored as 8.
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

// The ends a and b are the centres of the round caps, so the bar reaches one radius past each.
// From (0, 0) to (30, 40) with radius 5 the half size is 30 by 5, turned about 53 degrees. If the
// points coincide it is a circle.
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
  // For glyphs the local position carries the atlas coordinates. Push is called directly, without
  // Oriented's margin, so the quad given must already hold room for soft edge and outline.
  const Vec2 locals[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  const float shape[4] = {1.0f, soft, outline, 0.0f};
  const float extra[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  Push(corners, locals, c, shape, extra);
}

// Hashes raw vertex bytes, which works because Push sets every field and UiVertex is all floats
// without gaps. Waiting glyphs are not in vertices_ yet, so it covers the whole frame only after
// Finish.
uint64_t UiBatch::Digest() const {
  return HashWords(kFrameHashSeed, vertices_.data(), vertices_.size() * sizeof(UiVertex));
}

}  // namespace lumora
