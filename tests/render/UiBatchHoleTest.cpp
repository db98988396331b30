// The UI batch cuts the sure hole out of outline and ring quads, covering every other pixel exactly once,
// as the whole quad did, and leaves every other quad whole.
#ifdef LUMORA_HAS_DESKTOP

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gl/UiBatch.h"

namespace lumora {
namespace {

// Checks how UiBatch::Finish rewrites the queued quads. One test compares an outline and a ring
// before and after Finish by sampling points over the old quad, another expects shapes without a
// useful hole to come through unchanged, and the last checks how quads are grouped into runs by
// pass. The vertices have to be copied before Finish, since that call replaces them.
constexpr Color kInk{0.2f, 0.4f, 0.9f, 1.0f};
constexpr Vec2 kCentre{300.0f, 400.0f};
// Centred on kCentre (150 + 300 / 2 = 300, 300 + 200 / 2 = 400), so one centre turns canvas
// positions into local ones for both the outline and the ring.
constexpr Rect kRect{150.0f, 300.0f, 300.0f, 200.0f};
// The shader's edge smoothing at one canvas unit a pixel.
constexpr float kSmoothing = 0.75f;

// Signed distance from p to the edge of a rounded box centred on the origin, negative inside. For
// p = (0, 0), half = (150, 100) and corner = 24, qx is -126 and qy is -76, which gives -76 - 24 =
// -100: the nearest edge is 100 away.
float BoxDistance(Vec2 p, Vec2 half, float corner) {
  const float qx = std::abs(p.x) - half.x + corner, qy = std::abs(p.y) - half.y + corner;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

// Positive where the shader surely draws nothing, by shape-local position.
float OutlineHole(Vec2 p) {
  // The half size, corner and thickness must match the BoxOutline call in kHoleCases. At the
  // centre this gives 100 - 10 - 0.75 = 89.25.
  return -(BoxDistance(p, {150, 100}, 24) + 10.0f + kSmoothing);
}
// The band runs inward from radius 120 to 90, so the hole is sure only within 89.25 of the centre.
float RingHole(Vec2 p) {
  return -(std::hypot(p.x, p.y) - 120.0f + 30.0f + kSmoothing);
}

struct HoleCase {
  const char* what;
  void (*draw)(UiBatch&);
  float (*clear)(Vec2 local);
};

const HoleCase kHoleCases[] = {
    {"an outline", [](UiBatch& b) { b.BoxOutline(kRect, kInk, 24.0f, 10.0f); }, OutlineHole},
    {"a ring being filled",
     [](UiBatch& b) {
       // RingHole ignores the fill, so the unfilled part of the band must still be covered by
       // pieces.
       b.Circle(kCentre, 120.0f, kInk, 30.0f, {UiFill::Mode::Radial, 0.3f});
     },
     RingHole},
};

// Relies on corners 0 and 2 being opposite, with corner 0 the lower one on both axes.
Rect Bounds(const UiVertex* q) {
  return {q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
}

// Half-open, so a point on an edge shared by two pieces counts for one of them.
bool Covers(const Rect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Position and local position differ between pieces by design, so they are zeroed in copies; the
// remaining bytes must match exactly.
bool SameShape(const UiVertex& a, const UiVertex& b) {
  UiVertex x = a, y = b;
  x.x = y.x = x.y = y.y = x.lx = y.lx = x.ly = y.ly = 0.0f;
  return std::memcmp(&x, &y, sizeof(UiVertex)) == 0;
}

TEST(UiBatchHoleTest, PiecesCoverTheQuadOnceButWhereNothingShows) {
  for (const HoleCase& c : kHoleCases) {
    UiBatch batch;
    // kSmoothing, and with it both hole functions, holds for this pixel size.
    batch.SetPixelSize(1.0f);
    c.draw(batch);
    ASSERT_EQ(batch.QuadCount(), 1u) << c.what;
    const std::vector<UiVertex> whole = batch.Vertices();
    const Rect quad = Bounds(whole.data());
    batch.Finish();
    ASSERT_GT(batch.QuadCount(), 4u) << c.what;
    EXPECT_EQ(batch.Indices().size(), batch.QuadCount() * 6u) << c.what;
    for (size_t i = 0; i < batch.QuadCount(); ++i) {
      const UiVertex* q = &batch.Vertices()[i * 4];
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(SameShape(q[k], whole[0])) << c.what << ", piece " << i;
        EXPECT_NEAR(q[k].lx, q[k].x - kCentre.x, 1e-3f) << c.what;
        EXPECT_NEAR(q[k].ly, q[k].y - kCentre.y, 1e-3f) << c.what;
      }
    }
    // Off the pieces' edges, each point of the old quad is drawn once, or left out deep in the hole.
    float left = 0.0f;
    for (float y = quad.y + 0.31f; y < quad.y + quad.height; y += 1.7f) {
      for (float x = quad.x + 0.37f; x < quad.x + quad.width; x += 1.9f) {
        int covered = 0;
        for (size_t i = 0; i < batch.QuadCount(); ++i)
          covered += Covers(Bounds(&batch.Vertices()[i * 4]), x, y);
        // A point in the hole may still be covered, because rectangular pieces cannot follow a
        // round hole exactly. What must not happen is a point outside the hole left uncovered, or
        // one covered twice.
        const bool dropped = covered == 0 && c.clear({x - kCentre.x, y - kCentre.y}) >= 0.0f;
        ASSERT_TRUE(covered == 1 || dropped) << c.what << " at " << x << "," << y << ": " << covered;
        left += dropped ? 1.0f : 0.0f;
      }
    }
    // Without this, pieces that still covered the whole quad would pass.
    EXPECT_GT(left, 0.0f) << c.what;
  }
}

TEST(UiBatchHoleTest, FilledShapesGlyphsAndThinLinesStayWhole) {
  struct Case {
    const char* what;
    void (*draw)(UiBatch&);
  };
  const Case cases[] = {
      {"a box", [](UiBatch& b) { b.Box(kRect, kInk, 24.0f, 0.4f); }},
      {"a circle", [](UiBatch& b) { b.Circle(kCentre, 120.0f, kInk); }},
      {"a glyph",
       [](UiBatch& b) {
         b.Glyph(kRect, {0, 0}, {0.5f, 0.5f}, kInk, 0.1f, 0.05f);
       }},
      {"a turned bar",
       [](UiBatch& b) {
         b.Capsule({100, 200}, {400, 260}, 60.0f, kInk);
       }},
      {"a star", [](UiBatch& b) { b.Star(kCentre, 100.0f, 0.5f, kInk); }},
      {"a small outline",
       [](UiBatch& b) {
         // Only 16 - 2 * 6 = 4 units stay open inside, 2.5 after smoothing. The ring below
         // likewise has a hole of radius 20 - 15 = 5, too little to cut.
         b.BoxOutline({10, 10, 16, 16}, kInk, 4.0f, 6.0f);
       }},
      {"a ring thicker than its hole", [](UiBatch& b) { b.Circle(kCentre, 20.0f, kInk, 15.0f); }},
  };
  for (const Case& c : cases) {
    UiBatch batch;
    batch.SetPixelSize(1.0f);
    c.draw(batch);
    const std::vector<UiVertex> drawn = batch.Vertices();
    batch.Finish();
    ASSERT_EQ(batch.QuadCount(), 1u) << c.what;
    if (drawn.empty()) continue;  // a glyph waits for Finish
    EXPECT_EQ(std::memcmp(drawn.data(), batch.Vertices().data(), 4 * sizeof(UiVertex)), 0) << c.what;
  }
}

TEST(UiBatchHoleTest, RunsTakeTheCheapestProgramInDrawOrder) {
  UiBatch batch;
  batch.SetPixelSize(1.0f);
  batch.Box(kRect, kInk, 24.0f);
  // Lies over the first box but away from the next box and the triangle, so it can wait while
  // those go ahead of it.
  batch.Glyph({160, 310, 20, 30}, {0, 0}, {0.1f, 0.1f}, kInk, 0.1f, 0.0f);
  batch.Box({600, 600, 100, 40}, kInk, 8.0f, 0.0f, {UiFill::Mode::Horizontal, 0.5f});
  batch.Triangle({700, 700}, {20, 20}, 0.0f, kInk);
  // Over the waiting glyph, so the glyph is drawn first.
  batch.Circle({170, 325}, 30.0f, kInk);
  batch.Finish();
  const UiPass expected[] = {UiPass::Shapes, UiPass::Rare, UiPass::Glyphs, UiPass::Shapes};
  ASSERT_EQ(batch.Runs().size(), std::size(expected));
  // Each run must start where the previous one ended and the total must match, so no index is
  // skipped or drawn twice.
  uint32_t next = 0;
  for (size_t i = 0; i < batch.Runs().size(); ++i) {
    EXPECT_EQ(batch.Runs()[i].pass, expected[i]) << "run " << i;
    EXPECT_EQ(batch.Runs()[i].firstIndex, next) << "run " << i;
    next += batch.Runs()[i].indexCount;
  }
  EXPECT_EQ(next, batch.Indices().size());
}

}  // namespace
}  // namespace lumora

#endif  // LUMORA_HAS_DESKTOP
