// The UI batch cuts what a later opaque box paints over out of earlier quads, and nothing else.
#ifdef LUMORA_HAS_DESKTOP

#include <gtest/gtest.h>

#include "platform/gl/UiBatch.h"

namespace lumora {
namespace {

// Checks which parts of earlier quads UiBatch::Finish removes when an opaque box is drawn over
// them. The tests queue a shadow and a covering shape, call Finish, then add up the area of the
// quads left in each colour. Draw order decides the result: a box can hide what was queued before
// it, not what comes after.
constexpr Color kOpaque{0.2f, 0.4f, 0.9f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 1.0f};

// A button: its shadow a little lower, the face drawn over it.
constexpr Rect kShadowRect{100, 100, 300, 200};
// Same size as the shadow but 14 higher, so a strip of shadow from y 100 to 114 stays visible,
// along with bits around the rounded corners.
constexpr Rect kFaceRect{100, 114, 300, 200};
constexpr float kCorner = 20.0f;

float QuadArea(const UiBatch& batch, size_t quad) {
  const UiVertex* q = &batch.Vertices()[quad * 4];
  return (q[2].x - q[0].x) * (q[2].y - q[0].y);
}

// Shapes are told apart by red and alpha alone, so colours measured in the same batch must differ
// in one of them. Summing works whether a shape is still one quad or has been cut into pieces.
float ShapeArea(const UiBatch& batch, const Color& c) {
  float area = 0.0f;
  for (size_t i = 0; i < batch.QuadCount(); ++i)
    if (batch.Vertices()[i * 4].r == c.r && batch.Vertices()[i * 4].a == c.a) area += QuadArea(batch, i);
  return area;
}

class UiBatchTrimTest : public ::testing::Test {
 protected:
  void SetUp() override { batch_.SetPixelSize(1.0f); }
  UiBatch batch_;
};

TEST_F(UiBatchTrimTest, AShadowUnderAnOpaqueFaceKeepsOnlyWhatShows) {
  batch_.Box(kShadowRect, kShadow, kCorner);
  batch_.Box(kFaceRect, kOpaque, kCorner, 0.4f);
  batch_.Finish();
  ASSERT_GT(batch_.QuadCount(), 2u);
  // A quad reaches 2 units past its shape on each side, so the whole shadow takes 304 * 204 =
  // 62016. Cutting out just the solid area below, 296 * 158 = 46768, leaves about a quarter, well
  // under the 40 % allowed.
  const float untrimmed = (kShadowRect.width + 4.0f) * (kShadowRect.height + 4.0f);
  EXPECT_LT(ShapeArea(batch_, kShadow), untrimmed * 0.4f);

  const Vec2 centre = kShadowRect.Center();
  // Inside the face, away from its rounded corners and soft edge, no shadow is drawn.
  const Rect solid{kFaceRect.x + 2.0f, kFaceRect.y + kCorner + 1.0f, kFaceRect.width - 4.0f,
                   kFaceRect.height - 2.0f * kCorner - 2.0f};
  for (size_t i = 0; i < batch_.QuadCount(); ++i) {
    const UiVertex* q = &batch_.Vertices()[i * 4];
    if (q[0].r != kShadow.r) continue;
    for (int k = 0; k < 4; ++k) {
      // The shape stays put: each piece's corners sit where the whole quad had them.
      EXPECT_NEAR(q[k].lx, q[k].x - centre.x, 1e-3f);
      EXPECT_NEAR(q[k].ly, q[k].y - centre.y, 1e-3f);
    }
    // The middle is tested rather than the corners, since a piece beside the cut may share an edge
    // with it.
    const Vec2 middle((q[0].x + q[2].x) * 0.5f, (q[0].y + q[2].y) * 0.5f);
    EXPECT_FALSE(middle.x > solid.x && middle.x < solid.x + solid.width && middle.y > solid.y &&
                 middle.y < solid.y + solid.height)
        << "piece " << i << " lies under the face";
  }
  // The face itself is whole and last.
  EXPECT_EQ(batch_.Vertices()[(batch_.QuadCount() - 1) * 4].r, kOpaque.r);
  EXPECT_FLOAT_EQ(ShapeArea(batch_, kOpaque), (kFaceRect.width + 4.0f) * (kFaceRect.height + 4.0f));
}

TEST_F(UiBatchTrimTest, AShapeWhollyUnderAnOpaqueBoxIsDropped) {
  // Centred on the face and reaching only 30 from there, so it stays far from the face's rounded
  // corners and soft edge.
  batch_.Circle({250, 214}, 30.0f, kShadow);
  batch_.Box(kFaceRect, kOpaque, kCorner);
  batch_.Finish();
  EXPECT_EQ(batch_.Indices().size(), batch_.QuadCount() * 6u);
  EXPECT_FLOAT_EQ(ShapeArea(batch_, kShadow), 0.0f);
  EXPECT_FLOAT_EQ(ShapeArea(batch_, kOpaque), (kFaceRect.width + 4.0f) * (kFaceRect.height + 4.0f));
}

TEST_F(UiBatchTrimTest, OnlyOpaqueSharpBoxesDrawnLaterHideAnything) {
  struct Case {
    const char* what;
    void (*draw)(UiBatch&);
  };
  // Each of these lies over the shadow but lets some of it show, or is not a plain box, so the
  // shadow must keep its full area.
  const Case cases[] = {
      {"a translucent box",
       [](UiBatch& b) {
         b.Box(kFaceRect, Color{1, 1, 1, 0.9f}, kCorner);
       }},
      {"a soft shadow box", [](UiBatch& b) { b.Box(kFaceRect, kOpaque, kCorner, 0.0f, {}, 6.0f); }},
      {"a box being filled",
       [](UiBatch& b) {
         b.Box(kFaceRect, kOpaque, kCorner, 0.0f, {UiFill::Mode::Horizontal, 0.5f});
       }},
      {"an outline", [](UiBatch& b) { b.BoxOutline(kFaceRect, kOpaque, kCorner, 4.0f); }},
      {"a circle", [](UiBatch& b) { b.Circle(kFaceRect.Center(), 150.0f, kOpaque); }},
      {"a turned bar",
       [](UiBatch& b) {
         b.Capsule({100, 200}, {400, 230}, 100.0f, kOpaque);
       }},
  };
  for (const Case& c : cases) {
    // A fresh batch for each case, so quads from one cannot hide or add to those of the next.
    UiBatch batch;
    batch.SetPixelSize(1.0f);
    batch.Box(kShadowRect, kShadow, kCorner);
    c.draw(batch);
    batch.Finish();
    EXPECT_FLOAT_EQ(ShapeArea(batch, kShadow), (kShadowRect.width + 4.0f) * (kShadowRect.height + 4.0f))
        << c.what;
  }
}

TEST_F(UiBatchTrimTest, WhatIsDrawnAfterAnOpaqueBoxStaysWhole) {
  batch_.Box(kFaceRect, kOpaque, kCorner);
  constexpr Color kGlass{1, 1, 1, 0.3f};
  // Overlaps the opaque face but is queued after it, so it must keep its full 304 * 204 even
  // though the face would have hidden most of it in the other order.
  batch_.Box(kShadowRect, kGlass, kCorner);
  batch_.Glyph(Rect{200, 200, 20, 30}, {0, 0}, {0.1f, 0.1f}, kShadow, 0.1f, 0.0f);
  batch_.Finish();
  EXPECT_FLOAT_EQ(ShapeArea(batch_, kGlass), (kShadowRect.width + 4.0f) * (kShadowRect.height + 4.0f));
  EXPECT_FLOAT_EQ(ShapeArea(batch_, kOpaque), (kFaceRect.width + 4.0f) * (kFaceRect.height + 4.0f));
  // The two boxes share one run, and the glyph over them gets its own at the end.
  ASSERT_EQ(batch_.Runs().size(), 2u);
  EXPECT_EQ(batch_.Runs().back().pass, UiPass::Glyphs);
}

}  // namespace
}  // namespace lumora

#endif  // LUMORA_HAS_DESKTOP
