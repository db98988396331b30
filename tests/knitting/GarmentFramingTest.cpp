// Where every garment lands on screen: between the knitting hint and the reel row, big enough to see its
// stitches, and whole in the shared picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnitFixture.h"
#include "knitting/KnitPoint.h"
#include "knitting/KnittingReel.h"
#include "knitting/UIKnitItemColor.h"
#include "presentation/CameraManager.h"

namespace lumora {
namespace {

// Screen-space bounds, in pixels with the origin at the bottom left.
struct Bounds {
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::lowest();
  void Add(Vec3 p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
};

class GarmentFramingTest : public test::KnitFixture {
 protected:
  const Vec2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  const Vec2 kPictureRender{CameraManager::kRenderWidth, CameraManager::kRenderHeight};

  // Every stitch's whole cell, as `camera` sees it on a screen of `size`.
  Bounds GarmentOn(const Camera& camera, Vec2 size) {
    const KnitItem& garment = *Knitting().MItem;
    const Vec3 first = garment.MPoints.front()->transform().position();
    float cell = std::numeric_limits<float>::max();
    for (const KnitPoint* p : garment.MPoints)
      if (const float d = glm::distance(p->transform().position(), first); d > 1e-6f)
        cell = std::min(cell, d);
    Bounds b;
    for (const KnitPoint* p : garment.MPoints)
      for (const Vec3 corner : {Vec3(-0.5f, -0.5f, 0.0f), Vec3(0.5f, 0.5f, 0.0f)})
        b.Add(camera.WorldToScreenPoint(p->transform().position() + corner * cell, size));
    return b;
  }
};

TEST_F(GarmentFramingTest, EveryGarmentFillsTheViewBetweenHintAndPaletteAndShowsWholeInThePicture) {
  Start();
  SetRope(5000.0f);
  Enter();
  game().Advance(0.5);
  ASSERT_TRUE(CameraManager::Instance && CameraManager::Instance->KnittingCamera);
  const Camera* view = CameraManager::Instance->KnittingCamera->GetComponentInChildren<Camera>();
  const Camera* picture = CameraManager::Instance->KnittingSSCamera;
  ASSERT_TRUE(view && picture);
  ASSERT_TRUE(Menu().ObjTapNHoldToKnit);
  const float hintBottom = UIRectOf(*Menu().ObjTapNHoldToKnit).y;
  ASSERT_FALSE(Knitting().KnittingReels.empty());
  float reelTop = 0.0f;
  for (const KnittingReel* reel : Knitting().KnittingReels)
    reelTop = std::max(reelTop,
                       view->WorldToScreenPoint(reel->transform().position() + Vec3(0, 0.25f, 0), kScreen).y);
  ASSERT_LT(reelTop, hintBottom);
  // The reels stand behind the colour buttons, so the palette's top edge is what the garment must clear.
  ASSERT_TRUE(Menu().ColorsParent);
  const Rect palette = UIRectOf(*Menu().ColorsParent);
  const float below = std::max(reelTop, palette.y + palette.height);
  ASSERT_LT(below, hintBottom);
  const float band = hintBottom - below;

  const int garments = FactoryKnitting::Instance->Count();
  ASSERT_GT(garments, 1);
  for (int i = 0; i < garments; ++i) {
    Knitting().SetItem(i);
    game().Advance(0.1);
    ASSERT_TRUE(Knitting().MItem);
    SCOPED_TRACE("garment " + std::to_string(i) + " of " + std::to_string(Knitting().MItem->StitchCount()));

    const Bounds shown = GarmentOn(*view, kScreen);
    EXPECT_GT(shown.bottom, below) << "over the palette and the reels";
    EXPECT_LT(shown.top, hintBottom) << "under the hint";
    EXPECT_GT(shown.left, 0.0f);
    EXPECT_LT(shown.right, kScreen.x);
    // Either tall enough to fill most of the band or, for a wide one, most of the width.
    EXPECT_TRUE(shown.top - shown.bottom >= 0.75f * band || shown.right - shown.left >= 0.6f * kScreen.x)
        << (shown.top - shown.bottom) << " of " << band << " high, " << (shown.right - shown.left) << " wide";

    // The shared picture is the square cut from the middle of the picture camera's render.
    const Bounds shared = GarmentOn(*picture, kPictureRender);
    EXPECT_GE(shared.left, CameraManager::kPictureX);
    EXPECT_LE(shared.right, CameraManager::kPictureX + CameraManager::kPictureSize);
    EXPECT_GE(shared.bottom, CameraManager::kPictureY);
    EXPECT_LE(shared.top, CameraManager::kPictureY + CameraManager::kPictureSize);
  }
}

// One palette shows: the colour buttons. Each 3D reel stands right behind its button, also once the view
// has been turned, so the rope the needle knits with runs out from behind the colour in use.
TEST_F(GarmentFramingTest, EachReelStandsBehindItsColourButton) {
  Start();
  SetRope(5000.0f);
  Enter();
  game().Advance(0.5);
  const Camera* view = CameraManager::Instance->KnittingCamera->GetComponentInChildren<Camera>();
  ASSERT_TRUE(view);
  ASSERT_EQ(Knitting().KnittingReels.size(), Menu().UIKnitItemColors.size());
  for (int turn = 0; turn < 2; ++turn) {
    for (size_t i = 0; i < Knitting().KnittingReels.size(); ++i) {
      const Vec3 at = view->WorldToScreenPoint(Knitting().KnittingReels[i]->transform().position(), kScreen);
      const Rect button = UIRectOf(Menu().UIKnitItemColors[i]->gameObject());
      EXPECT_TRUE(button.Contains(Vec2(at)))
          << "reel " << i << " at " << at.x << "," << at.y << " turn " << turn;
    }
    // A drag turns the view; the reels follow their buttons.
    Run("down MenuKnitting.Touch 540 1000");
    Run("up MenuKnitting.Touch 540 1300");
    game().Advance(0.2);
  }
}

}  // namespace
}  // namespace lumora
