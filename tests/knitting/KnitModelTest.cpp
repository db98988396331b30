// The garment model, the garment list, palettes, the camera drag clamps and the picture helpers.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/KnitGarments.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameConfigManager.h"
#include "knitting/ColorPaletteManager.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnitFixture.h"
#include "knitting/KnitPoint.h"
#include "presentation/CameraTouchControl.h"
#include "presentation/Screenshot.h"
#include "rope/CustomResultRopePart.h"

namespace lumora {
namespace {

using test::KnitFixture;

TEST(GarmentPatternsTest, FifteenGarmentsFromFiftyToFourHundredStitchesSmallestFirst) {
  const auto& patterns = GarmentPatterns();
  ASSERT_EQ(patterns.size(), 15u);
  int previous = 0;
  std::set<std::string_view> icons;
  for (const GarmentPattern& p : patterns) {
    SCOPED_TRACE(std::string(p.name));
    const int count = p.StitchCount();
    EXPECT_GE(count, 50);
    EXPECT_LE(count, 400);
    // Strictly greater, so two garments of equal size fail as well as a wrong order. Starting from
    // 0 lets the first one pass.
    EXPECT_GT(count, previous);
    previous = count;
    // Finding no other character means that the row is made of `#` and `.` alone.
    for (std::string_view row : p.rows) EXPECT_EQ(row.find_first_not_of("#."), std::string_view::npos);
    // insert() reports false in `second` when the icon is already in the set.
    EXPECT_TRUE(icons.insert(p.icon).second) << "icon used twice";
  }
  // The size the game reports before any garment exists is the first garment's.
  EXPECT_EQ(patterns.front().StitchCount(), KnittingSystem::kDefaultItemSize);
}

TEST(GarmentPatternsTest, LayoutWorksRowsBackAndForthFromTheBottom) {
  // Pattern rows are written top first. Three columns at spacing 1 give x of -1, 0 and 1, and two
  // rows give y of -0.5 and 0.5, so the layout is centred on the origin. The gap makes no stitch
  // but keeps its width: the top row goes from x 1 straight to -1.
  const GarmentPattern pattern{"Test", "icon", {"#.#", "###"}};
  const std::vector<Vec3> layout = StitchLayout(pattern, 1.0f);
  // Bottom row left to right, then the top row right to left, skipping the gap.
  const std::vector<Vec3> expected = {
      {-1, -0.5f, 0}, {0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {-1, 0.5f, 0}};
  ASSERT_EQ(layout.size(), expected.size());
  for (size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(layout[i], expected[i]) << i;
}

TEST(GarmentPatternsTest, FitScaleFillsTheFrameOnTheTighterSideUpToTheLargest) {
  const GarmentPattern tall{"Tall", "icon", {"##", "##", "##", "##"}};  // 2 x 4 cells
  const GarmentPattern wide{"Wide", "icon", {"########"}};              // 8 x 1 cells
  const GarmentPattern empty{"Empty", "icon", {}};
  // At spacing 0.5 the wide pattern measures 4 x 0.5, so a 2 x 2 frame allows 0.5 across and 4
  // upwards, and the smaller wins. The tall one in an 80 x 80 frame could grow to 40 but is held
  // at the largest, 3. A pattern without cells or a frame without size would leave nothing to
  // divide by, and the answer is 1.
  const struct {
    const char* name;
    const GarmentPattern& pattern;
    Vec2 frame;
    float largest, expected;
  } cases[] = {
      {"TallFitsTheHeight", tall, {8, 2}, 10, 1.0f},  // 0.5 spacing: 1 x 2
      {"WideShrinksToTheWidth", wide, {2, 2}, 10, 0.5f}, {"CappedWhenSmall", tall, {80, 80}, 3, 3.0f},
      {"EmptyStaysAsItIs", empty, {8, 2}, 10, 1.0f},     {"NoFrameStaysAsItIs", tall, {0, 0}, 10, 1.0f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_FLOAT_EQ(GarmentFitScale(k.pattern, 0.5f, k.frame, k.largest), k.expected);
  }
  EXPECT_EQ(StitchExtent(tall, 0.5f), Vec2(1.0f, 2.0f));
}

class KnitItemTest : public KnitFixture {
 protected:
  void SetUp() override { Start(); }

  // Builds a garment through the factory under the knitting system's object, without entering the
  // mode. `levels` holds the rope level of each stitch from the first on and may be shorter than
  // `knitted`.
  KnitItem* Make(int index, int knitted, const std::vector<int>& levels) {
    return FactoryKnitting::Instance->KnitItem(index, Vec3(0.0f), &Knitting().gameObject(), knitted, levels);
  }
  // Materials are compared by address here, so a stitch has a level when it wears the very
  // material object the configuration holds for that level.
  const Material* LevelMaterial(int level) {
    return GameConfigManager::Instance->GetRopeReelLevelElement(level).RopeMaterial;
  }
};

TEST_F(KnitItemTest, RestoredStitchesTakeTheirLevelsAndLevelZeroPastTheList) {
  // Five stitches but three levels: stitches 3 and 4 have none stored and read 0, while stitch 5
  // is not knitted yet and reads -1.
  KnitItem* item = Make(2, 5, {3, 3, 1});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->CurrentIndex(), 5);
  EXPECT_EQ(item->Price, 100);
  std::vector<int> levels = item->GetKnitItemReelIndexList();
  ASSERT_EQ(static_cast<int>(levels.size()), GarmentPatterns()[2].StitchCount());
  EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 6), (std::vector<int>{3, 3, 1, 0, 0, -1}));
  // A stitch's renderer carries two materials, and a restored stitch gets its level's material in
  // both.
  EXPECT_EQ(item->MPoints[0]->MResultRope->MRenderer->materials(),
            (std::vector<const Material*>{LevelMaterial(3), LevelMaterial(3)}));
  EXPECT_EQ(item->MPoints[4]->MResultRope->MRenderer->sharedMaterial(), LevelMaterial(0));
}

// An index past the list is clamped into it; a stitch count the garment cannot hold is damage and
// starts the garment over.
TEST_F(KnitItemTest, OutOfRangeIndexIsClampedAndAnImpossibleCountStartsOver) {
  struct Case {
    int index, knitted, expectedSize, expectedKnitted;
  };
  const int last = static_cast<int>(GarmentPatterns().size()) - 1;
  const int lastSize = GarmentPatterns().back().StitchCount();
  // The count is judged against the garment left after clamping: 99 becomes the last garment, and
  // its 2 stitches are kept. A count equal to the size is a full garment and valid, so 50 of 50
  // stays, while 500 of 50 and -7 go back to 0.
  const Case cases[] = {{-4, 3, 50, 3},  {99, 2, lastSize, 2}, {0, -7, 50, 0},
                        {0, 500, 50, 0}, {0, 50, 50, 50},      {last, 9999, lastSize, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index) + ", knitted " + std::to_string(c.knitted));
    KnitItem* item = Make(c.index, c.knitted, {});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->StitchCount(), c.expectedSize);
    EXPECT_EQ(item->CurrentIndex(), c.expectedKnitted);
    // The flag speaks of the count alone. An index that had to be clamped, as with -4 or 99, does
    // not set it.
    EXPECT_EQ(item->StoredProgressRefused(), c.knitted < 0 || c.knitted > c.expectedSize);
  }
  EXPECT_EQ(FactoryKnitting::Instance->ClampIndex(99), last);
}

TEST_F(KnitItemTest, KnitFillsOneStitchAtATimeAndRemoveLastTakesItBack) {
  KnitItem* item = Make(0, 0, {});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetFill(), 0.0f);
  EXPECT_EQ(item->GetCurrentPosition(), item->MPoints[0]->transform().position());
  item->RemoveLast();  // nothing to take back
  EXPECT_EQ(item->CurrentIndex(), 0);

  // Knit takes materials and no level, yet the list then reports 2: the level is found again from
  // the material the stitch wears.
  ASSERT_TRUE(item->Knit({LevelMaterial(2), LevelMaterial(2)}));
  EXPECT_EQ(item->GetKnitItemReelIndexList()[0], 2);
  item->RemoveLast();
  // The default knitting look is no rope level.
  EXPECT_EQ(item->GetKnitItemReelIndexList()[0], -1);
  EXPECT_EQ(item->MPoints[0]->MResultRope->MRenderer->sharedMaterial(),
            GameConfigManager::Instance->DefaultKnittingMaterial);

  // The garment is back at zero after RemoveLast, so exactly 50 calls fill it. The call after that
  // is refused and must leave the count alone.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(item->Knit({LevelMaterial(1), LevelMaterial(1)}));
  EXPECT_EQ(item->GetFill(), 1.0f);
  EXPECT_FALSE(item->Knit({LevelMaterial(1), LevelMaterial(1)}));
  EXPECT_EQ(item->CurrentIndex(), 50);
  // A full garment's current position is its last stitch.
  EXPECT_EQ(item->GetCurrentPosition(), item->MPoints[49]->transform().position());
}

TEST_F(KnitItemTest, AKnittedStitchGrowsInFromNothing) {
  KnitItem* item = Make(0, 0, {});
  ASSERT_NE(item, nullptr);
  item->Knit({LevelMaterial(0), LevelMaterial(0)});
  KnitPoint& point = *item->MPoints[0];
  // A frame's step is 15 / 60 = 0.25 units along the diagonal, about 0.144 on each axis. One step
  // has been taken by now, which keeps x below 0.3.
  EXPECT_LT(point.transform().localScale().x, 0.3f);
  EXPECT_TRUE(point.IsScaling());
  // sqrt(3) units at 15 a second: seven steps of a frame, the first one at once.
  game().Advance(4.0 / 60.0);
  // Five steps so far give about 0.72. Four more pass the end, and the scale has to stop at
  // exactly 1 instead of overshooting.
  EXPECT_LT(point.transform().localScale().x, 1.0f);
  game().Advance(4.0 / 60.0);
  EXPECT_EQ(point.transform().localScale(), Vec3(1.0f));
  EXPECT_FALSE(point.IsScaling());
}

TEST_F(KnitItemTest, PaletteIndexWrapsRoundThePaletteList) {
  ColorPaletteManager& palettes = *ColorPaletteManager::Instance;
  // A list of three known colours makes the wrap checkable: 7 modulo 3 is 1, the second colour.
  palettes.Palettes = {Color::FromHex(0x112233), Color::FromHex(0x445566), Color::FromHex(0x778899)};
  palettes.SetPalette(7);
  EXPECT_EQ(palettes.BackgroundColor(), Color::FromHex(0x445566));
}

TEST(CameraTouchControlTest, DragsTurnThePivotWithinItsRanges) {
  struct Case {
    const char* what;
    Vec3 start;
    Vec2 delta;
    bool horizontal;
    Vec3 expected;
  };
  constexpr float t = 0.1f;  // one frame of 0.1 s: a pixel turns the pivot by one degree
  // The cases give a tilt range (z) of 70 to 105 and a yaw range (y) of 55 to 125. Vertical drags
  // count against the tilt: 90 with a drag of 5 gives 85. The limits hold for the result and not
  // just for the change: a tilt of 30 comes out as 70 after a drag of 1, and a yaw of 10 is
  // brought to 55 even with horizontal drags off.
  const Case cases[] = {
      {"a small vertical drag tilts the other way", {0, 90, 90}, {0, 5}, false, {0, 90, 85}},
      {"a long drag stops at 105", {0, 90, 90}, {0, -500}, false, {0, 90, 105}},
      {"and at 70 the other way", {0, 90, 90}, {0, 500}, false, {0, 90, 70}},
      {"horizontal drags do nothing unless allowed", {0, 90, 90}, {30, 0}, false, {0, 90, 90}},
      {"allowed, they turn the yaw", {0, 90, 90}, {30, 0}, true, {0, 120, 90}},
      {"and stop at 125", {0, 90, 90}, {300, 0}, true, {0, 125, 90}},
      {"a pivot outside the tilt range is snapped in", {0, 90, 30}, {0, 1}, false, {0, 90, 70}},
      {"and one outside the yaw range too", {0, 10, 90}, {0, 1}, false, {0, 55, 89}},
  };
  Scene scene;
  GameObject& rig = scene.CreateObject("Rig");
  GameObject& pivot = rig.CreateChild("Pivot");
  auto& control = rig.AddComponent<CameraTouchControl>();
  // No game is booted here, so the pivot is wired by hand before the first Turn.
  control.Rotator = &pivot.transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One control and one pivot serve all cases, so the flag and the angles are set again each
    // time; otherwise a case would start from the previous result.
    control.Horizontal = c.horizontal;
    pivot.transform().setLocalEulerAngles(c.start);
    control.Turn(c.delta, t);
    const Vec3 e = pivot.transform().localEulerAngles();
    EXPECT_NEAR(e.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(e.z, c.expected.z, 1e-3f);
  }
}

TEST(ScreenshotTest, TheSquareLeavesOutTheTopFiftyAndBottomTwoHundredFiftyRows) {
  // Every row of the frame carries its distance from the top in red.
  Screenshot::Image frame = Screenshot::Solid(7, 10, Color{0, 0, 0, 1});
  // Rows are stored top first with four bytes a pixel, so the red byte of a pixel is at (row * 7 +
  // x) * 4.
  for (int row = 0; row < 10; ++row)
    for (int x = 0; x < 7; ++x)
      frame.rgba[(static_cast<size_t>(row) * 7 + x) * 4] = static_cast<uint8_t>(row);
  // Scaled down by 100: a 7 x 7 square from (0, 2.5) of a 7 x 10 frame; here from (0, 2).
  const Screenshot::Image square = Screenshot::CopyFromBottomLeft(frame, 0, 2, 7, 7);
  // The start row counts from the bottom: skipping 2 and taking 7 of 10 rows leaves one row out at
  // the top. The copy is top first again, so its row 0 holds the value 1.
  ASSERT_EQ(square.width, 7);
  ASSERT_EQ(square.height, 7);
  // Rows 1..7 from the top: the top row and the bottom two are left out.
  for (int row = 0; row < 7; ++row) EXPECT_EQ(square.rgba[static_cast<size_t>(row) * 7 * 4], row + 1) << row;
}

TEST(ScreenshotTest, EncodesAPngWithItsSize) {
  const std::string png = Screenshot::EncodePng(Screenshot::Solid(700, 700, Color{1, 0, 0, 1}));
  // 24 bytes reach just past the width and height: 8 of signature, 4 of chunk length, 4 of chunk
  // type and 4 for each of the two sizes.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // An image without pixels gives an empty string, not a picture of size zero.
  EXPECT_TRUE(Screenshot::EncodePng(Screenshot::Image{}).empty());
}

}  // namespace
}  // namespace lumora
