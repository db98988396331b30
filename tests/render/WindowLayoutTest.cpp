// The window client lays the game out for its window's shape, live: every button and label in the
// safe area and clear of one another, the touch area and the test advertisement edge to edge, a click
// anywhere in the play area speeding the rotor up, and a resized window laid out again at once.
#ifdef LUMORA_HAS_DESKTOP

#include <string>

#include "driver/LayoutCheck.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasScreen.h"
#include "frame/MainLevelManager.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "render/RenderTestKit.h"
#include "rope/RopeSystemController.h"
#include "ui/MenuGame.h"

namespace lumora {
namespace {

using test::ClientFixture;
using test::Frame;

struct Window {
  const char* name;
  int width, height;
  float top, bottom;  // a phone's notch and home indicator, window units
};

const Window kWindows[] = {
    {"360x640", 360, 640, 0, 0},   {"390x844_notch", 390, 844, 47, 34}, {"412x915", 412, 915, 0, 0},
    {"768x1024", 768, 1024, 0, 0}, {"1280x800", 1280, 800, 0, 0},
};

class WindowLayoutTest : public ClientFixture, public ::testing::WithParamInterface<Window> {
 protected:
  bool BootWindow() {
    const Window& w = GetParam();
    WriteDataFile("InputReelSave0.json", test::FullMapSave());
    WriteDataFile("remote_config.json", R"({"RankingEnableLevel": 0, "KnitButtonShowLevel": 0,
        "MyRopesButtonShowLevel": 0, "PopUpTimeFirst": 86400, "RateUsPopupAsTime": 100000})");
    ClientOptions options;
    options.dataDir = folder_.path().string();
    options.frames = 1;
    options.windowWidth = w.width;
    options.windowHeight = w.height;
    options.safeTop = w.top;
    options.safeBottom = w.bottom;
    client_ = std::make_unique<DesktopClient>(options);
    if (client_->Start()) return true;
    client_.reset();
    return false;
  }
  void TearDown() override {
    ClientFixture::TearDown();
    CanvasScreen::Reset();
  }
  float Speed() {
    const MainLevelManager* levels = MainLevelManager::Instance;
    return levels && levels->ActiveRopeSystem ? levels->ActiveRopeSystem->RotateSpeedMultiplier() : -1.0f;
  }
};

TEST_P(WindowLayoutTest, TheGameFillsTheWindowAndNothingSitsOnAnything) {
  if (!BootWindow()) GTEST_SKIP() << "no GL context on this machine";
  const Window& w = GetParam();
  client().Advance(2.0);
  const ScreenShape& screen = CanvasScreen::Current();
  EXPECT_EQ(screen.pixels, Vec2(static_cast<float>(w.width), static_cast<float>(w.height)));
  const LayoutCheck::Report report = LayoutCheck::Check(client().scene());
  EXPECT_TRUE(report.outside.empty()) << LayoutCheck::ToJson(report).dump();
  EXPECT_TRUE(report.overlaps.empty()) << LayoutCheck::ToJson(report).dump();
  EXPECT_DOUBLE_EQ(report.touchCoverage, 1.0);
  // The top bar at the window's top (below the notch), the upgrade bar at its bottom (above the
  // indicator): the totals' label lies in the top 16 % of the window, the prices in the bottom 20 %.
  const auto gold = LayoutCheck::ShownRect(client().scene(), "MenuGlobals.txtGold");
  const auto price = LayoutCheck::ShownRect(client().scene(), "MenuGame.UpgradeButtons[1].TxtPrice");
  ASSERT_TRUE(gold && price);
  const Rect goldPixels = screen.PixelsFromTop(*gold);
  const Rect pricePixels = screen.PixelsFromTop(*price);
  EXPECT_GE(goldPixels.y, w.top - 0.5f);
  EXPECT_LT(goldPixels.y + goldPixels.height, 0.16f * static_cast<float>(w.height) + w.top);
  EXPECT_LE(pricePixels.y + pricePixels.height, static_cast<float>(w.height) - w.bottom + 0.5f);
  EXPECT_GT(pricePixels.y, 0.8f * static_cast<float>(w.height) - w.bottom);
}

TEST_P(WindowLayoutTest, AClickAnywhereInThePlayAreaSpeedsTheRotorUp) {
  if (!BootWindow()) GTEST_SKIP() << "no GL context on this machine";
  const Window& w = GetParam();
  client().Advance(1.0);
  // Window points from the top-left: the corners' strips (under a notch too) and the play area's middle.
  const float W = static_cast<float>(w.width);
  const float H = static_cast<float>(w.height);
  for (const Vec2 p :
       {Vec2(W * 0.5f, H * 0.45f), Vec2(W * 0.3f, H * 0.3f), Vec2(W * 0.7f, H * 0.6f), Vec2(W * 0.5f, 2.0f),
        Vec2(W * 0.5f, H - 2.0f), Vec2(2.0f, H * 0.5f), Vec2(W - 2.0f, H * 0.55f)}) {
    const float before = Speed();
    client().PointerDown(p);
    client().Advance(0.05);
    // The touch area has the finger, and the rotor sped up (or was already at its top speed).
    ASSERT_TRUE(MenuGame::Instance);
    EXPECT_TRUE(MenuGame::Instance->IsTouchDown) << p.x << ", " << p.y;
    EXPECT_TRUE(Speed() > before || Speed() >= 0.999f)
        << p.x << ", " << p.y << ": " << before << " -> " << Speed();
    client().PointerUp(p);
    client().Advance(0.05);
  }
}

TEST_P(WindowLayoutTest, TheTestAdvertisementCoversEveryPixel) {
  if (!BootWindow()) GTEST_SKIP() << "no GL context on this machine";
  const Window& w = GetParam();
  client().Advance(1.0);
  client().platform().Ads().ShowRewarded("RW_Test");
  client().Advance(0.5);
  const Frame f = Grab();
  ASSERT_EQ(f.width, w.width);
  // The overlay's near-black at the four corners and the middle of each edge: no bright strip anywhere.
  for (const auto& [x, y] : {std::pair{1, 1},
                             {w.width - 2, 1},
                             {1, w.height - 2},
                             {w.width - 2, w.height - 2},
                             {w.width / 2, 1},
                             {w.width / 2, w.height - 2},
                             {1, w.height / 2}})
    EXPECT_LT(f.MeanLuminance(x, y, x + 1, y + 1), 40.0f) << x << ", " << y;
  // Its skip button keeps clear of the notch.
  const Rect skip = CanvasScreen::Current().PixelsFromTop(AdOverlay::SkipRect());
  EXPECT_GE(skip.y, w.top);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientFixture, AResizedWindowIsLaidOutAgainAtOnce) {
  LUMORA_BOOT_OR_SKIP(540, 960);
  client().Advance(0.5);
  const float before = LayoutCheck::ShownRect(client().scene(), "MenuGlobals.txtGold")->y;
  client().ResizeWindow(390, 844);
  client().Advance(0.1);
  const ScreenShape& tall = CanvasScreen::Current();
  EXPECT_NEAR(tall.size.y, 2337.2f, 0.5f);
  const float after = LayoutCheck::ShownRect(client().scene(), "MenuGlobals.txtGold")->y;
  // The totals followed the window's top edge up the taller canvas.
  EXPECT_NEAR(after - before, tall.size.y - Canvas::kReferenceHeight, 0.5f);
  client().ResizeWindow(1280, 800);
  client().Advance(0.1);
  EXPECT_NEAR(CanvasScreen::Current().size.x, 3072.0f, 0.5f);
  const Frame f = Grab();
  EXPECT_EQ(f.width, 1280);
  EXPECT_EQ(f.height, 800);
  const LayoutCheck::Report report = LayoutCheck::Check(client().scene());
  EXPECT_TRUE(report.outside.empty() && report.overlaps.empty()) << LayoutCheck::ToJson(report).dump();
  CanvasScreen::Reset();
}

}  // namespace
}  // namespace lumora

#endif  // LUMORA_HAS_DESKTOP
