// What a frame must draw again, from what it holds against the frame before: the world as a set, the UI
// as a sequence in painter's order.
#ifdef LUMORA_HAS_DESKTOP

#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/FrameDamage.h"

namespace lumora {
namespace {

constexpr int kW = 200;
constexpr int kH = 100;

PixelRect R(int x0, int y0, int x1, int y1) {
  return {x0, y0, x1, y1};
}

bool Same(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

struct Thing {
  uint64_t key;
  PixelRect reach;
};

// One frame of world and UI things through `damage`; answers what it must draw.
PixelRect Frame(FrameDamage& damage, const std::vector<Thing>& world, const std::vector<Thing>& ui,
                uint64_t frameKey = 1) {
  damage.Begin(kW, kH, frameKey);
  for (const Thing& t : world) damage.World(t.key, t.reach);
  for (const Thing& t : ui) damage.Ui(t.key, t.reach);
  return damage.Finish();
}

const std::vector<Thing> kWorld = {{11, R(0, 0, 20, 20)}, {12, R(50, 50, 60, 60)}, {13, R(100, 10, 120, 30)}};
const std::vector<Thing> kUi = {
    {21, R(0, 80, 200, 100)}, {22, R(10, 85, 30, 95)}, {23, R(150, 0, 190, 20)}, {24, R(160, 5, 180, 15)}};

TEST(FrameDamageTest, TheFirstFrameAndAChangeOfViewDrawEverythingAStillOneNothing) {
  FrameDamage damage;
  EXPECT_TRUE(Same(Frame(damage, kWorld, kUi), R(0, 0, kW, kH)));
  EXPECT_TRUE(Frame(damage, kWorld, kUi).Empty());
  // The same things listed in another order are the same world.
  EXPECT_TRUE(Frame(damage, {kWorld[2], kWorld[0], kWorld[1]}, kUi).Empty());
  EXPECT_TRUE(Same(Frame(damage, kWorld, kUi, 2), R(0, 0, kW, kH)));
  damage.Invalidate();
  EXPECT_TRUE(Same(Frame(damage, kWorld, kUi, 2), R(0, 0, kW, kH)));
}

TEST(FrameDamageTest, WhatMovedAppearedOrWentMarksItsOldAndNewPixels) {
  struct Case {
    const char* what;
    std::vector<Thing> world;
    std::vector<Thing> ui;
    PixelRect expected;
  };
  const std::vector<Case> cases = {
      {"a world thing moved", {kWorld[0], {99, R(70, 60, 80, 70)}, kWorld[2]}, kUi, R(50, 50, 80, 70)},
      {"a world thing went", {kWorld[0], kWorld[2]}, kUi, R(50, 50, 60, 60)},
      {"a world thing appeared",
       {kWorld[0], kWorld[1], kWorld[2], {98, R(5, 40, 9, 44)}},
       kUi,
       R(5, 40, 9, 44)},
      {"a quad changed in the middle",
       kWorld,
       {kUi[0], {97, R(10, 85, 40, 95)}, kUi[2], kUi[3]},
       R(10, 85, 40, 95)},
      {"a quad was put in",
       kWorld,
       {kUi[0], kUi[1], {96, R(90, 40, 95, 45)}, kUi[2], kUi[3]},
       R(90, 40, 95, 45)},
      {"a quad went", kWorld, {kUi[0], kUi[2], kUi[3]}, R(10, 85, 30, 95)},
      // Blended in painter's order: a quad drawn over another instead of under it changes both's pixels.
      {"two quads swapped", kWorld, {kUi[0], kUi[1], kUi[3], kUi[2]}, R(150, 0, 190, 20)},
  };
  for (const Case& c : cases) {
    FrameDamage damage;
    Frame(damage, kWorld, kUi);
    const PixelRect got = Frame(damage, c.world, c.ui);
    EXPECT_TRUE(Same(got, c.expected))
        << c.what << ": " << got.x0 << "," << got.y0 << " " << got.x1 << "," << got.y1;
    // The next frame compares with this one, not the first.
    EXPECT_TRUE(Frame(damage, c.world, c.ui).Empty()) << c.what;
  }
}

TEST(FrameDamageTest, AlwaysDrawnPixelsAndReachAreKeptInsideThePicture) {
  FrameDamage damage;
  Frame(damage, kWorld, kUi);
  damage.Begin(kW, kH, 1);
  for (const Thing& t : kWorld) damage.World(t.key, t.reach);
  for (const Thing& t : kUi) damage.Ui(t.key, t.reach);
  damage.Always(R(-30, -30, 5, 6));
  EXPECT_TRUE(Same(damage.Finish(), R(0, 0, 5, 6)));

  // A sphere in front of the eye lands where it is; one around the eye reaches everywhere.
  const Mat4 vp = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f) *
                  glm::lookAt(Vec3(0, 0, 5), Vec3(0, 0, 0), Vec3(0, 1, 0));
  const PixelRect middle = FrameDamage::SphereReach(vp, Vec3(0.0f), 0.2f, kW, kH, Vec2(0.0f));
  EXPECT_FALSE(middle.Empty());
  EXPECT_LT(middle.Area(), kW * kH / 10);
  EXPECT_TRUE(middle.Overlaps(R(99, 49, 101, 51)));
  const PixelRect shifted = FrameDamage::SphereReach(vp, Vec3(0.0f), 0.2f, kW, kH, Vec2(3.0f, 0.0f));
  EXPECT_EQ(shifted.x0, middle.x0 + 3);
  EXPECT_TRUE(Same(FrameDamage::SphereReach(vp, Vec3(0, 0, 5), 1.0f, kW, kH, Vec2(0.0f)), R(0, 0, kW, kH)));
  EXPECT_TRUE(PixelRect::Around(5.0f, 5.0f, std::nanf(""), 9.0f, 2.0f, kW, kH).Empty());
}

}  // namespace
}  // namespace lumora

#endif  // LUMORA_HAS_DESKTOP
