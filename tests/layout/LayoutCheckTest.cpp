// The game fits every screen: at each phone, tablet and desktop shape (and under a notch), every shown
// button and label lies inside the safe area, none sits on another, the touch area and every overlay
// cover the whole screen, and a tap anywhere in the play area speeds the rotor up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonus/FactoryPopup.h"
#include "content/MapContent.h"
#include "driver/LayoutCheck.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Camera.h"
#include "engine/ui/CanvasScreen.h"
#include "knitting/KnittingReel.h"
#include "knitting/KnittingSystem.h"
#include "presentation/CameraFraming.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

struct Viewport {
  const char* name;
  int width, height;             // pixels
  int top, right, bottom, left;  // safe-area insets, pixels
};

// The shapes most phones, tablets and desktop windows have; the two notched phones at their real
// pixel sizes and insets.
const Viewport kViewports[] = {
    {"360x640", 360, 640, 0, 0, 0, 0},
    {"390x844", 390, 844, 0, 0, 0, 0},
    {"412x915", 412, 915, 0, 0, 0, 0},
    {"768x1024", 768, 1024, 0, 0, 0, 0},
    {"1280x800", 1280, 800, 0, 0, 0, 0},
    {"1170x2532_notch", 1170, 2532, 141, 0, 102, 0},
    {"1440x3200_hole", 1440, 3200, 110, 0, 60, 0},
    {"9x21_landscape_notch", 2520, 1080, 0, 132, 63, 132},
};

// Every button that can show on the map shows from the start; no offer and no rate-us prompt interrupts.
constexpr const char* kEverythingShown =
    R"({"IsNewMapEnable": true, "RankingEnableLevel": 0, "NewMapButtonShowLevel": 0, "KnitButtonShowLevel": 0,
        "MyRopesButtonShowLevel": 0, "PopUpTimeFirst": 86400, "RateUsPopupAsTime": 100000})";

// Ten of the twelve slots open and taken: the add-slot bonus still offers the last two.
std::string FullRing() {
  std::string reels;
  for (int level = 0; level < 10; ++level)
    reels += std::string(reels.empty() ? "" : ",") + "{\"ReelLevel\":" + std::to_string(level % 3) + "}";
  return R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":10,"InputReels":[)" + reels + "]}]}";
}

std::string Describe(const LayoutCheck::Report& report) {
  return LayoutCheck::ToJson(report).dump();
}

class LayoutCheckTest : public GameFixture, public ::testing::WithParamInterface<Viewport> {
 protected:
  void SetUp() override {
    const Viewport& v = GetParam();
    CanvasScreen::Set(ScreenShape::Fit({static_cast<float>(v.width), static_cast<float>(v.height)},
                                       EdgeInsets{static_cast<float>(v.top), static_cast<float>(v.right),
                                                  static_cast<float>(v.bottom), static_cast<float>(v.left)}));
    WriteDataFile("remote_config.json", kEverythingShown);
    WriteDataFile("InputReelSave0.json", FullRing());
    BootAndStart();
    // The bonus buttons come in one every 30 s of a first game; the rolls fill the reel meanwhile.
    Run("advance 200");
  }
  void TearDown() override {
    GameFixture::TearDown();
    CanvasScreen::Reset();
  }

  void ExpectClean(const std::string& what) {
    const LayoutCheck::Report report = LayoutCheck::Check(game().scene());
    EXPECT_TRUE(report.outside.empty()) << what << ": outside the safe area: " << Describe(report);
    EXPECT_TRUE(report.overlaps.empty()) << what << ": overlapping: " << Describe(report);
    EXPECT_DOUBLE_EQ(report.touchCoverage, 1.0) << what;
  }

  static bool CoversScreen(const GameObject& object) {
    const Rect r = UIRectOf(object);
    const Rect screen = Canvas::CanvasRect();
    return r.x <= screen.x + 0.5f && r.y <= screen.y + 0.5f && r.x + r.width >= screen.width - 0.5f &&
           r.y + r.height >= screen.height - 0.5f;
  }
};

TEST_P(LayoutCheckTest, TheMapHudFitsTheSafeAreaWithNothingOnTopOfAnything) {
  const auto state = State();
  // What this check is worth: the map's HUD at its fullest.
  for (const char* name :
       {"MenuGame.OnClick_Settings", "MenuGame.OnClick_Ranking", "MenuGame.OnClick_MyRopes",
        "MenuGame.OnClick_Knitting", "MenuGame.OnClick_NextMap", "UIBonusButtonItem[0].OnClick",
        "UIBonusButtonItem[3].OnClick", "UIGiftButton.OnTapButton"})
    EXPECT_TRUE(state["buttons"].contains(name)) << name << " in " << state["buttons"].dump();
  for (const char* name :
       {"OutputReelController.TxtCurrentMoney", "InputReelGroup.TxtPerSec", "InputReel.TxtPrice",
        "MenuGame.TxtNewMapFill", "MenuGlobals.txtGold", "MenuGame.UpgradeButtons[2].TxtPrice"})
    EXPECT_TRUE(state["labels"].contains(name)) << name << " in " << state["labels"].dump();
  ExpectClean("map");

  // The settings panel opens over the map without dimming it (known, with those who own its looks): its
  // buttons keep to the safe area, and overlap only what lies under the panel.
  ASSERT_EQ(Run("press MenuGame.OnClick_Settings")["ok"], true);
  const LayoutCheck::Report settings = LayoutCheck::Check(game().scene());
  EXPECT_TRUE(settings.outside.empty()) << "settings: " << Describe(settings);
  for (const LayoutCheck::Overlap& o : settings.overlaps)
    EXPECT_TRUE(o.first.starts_with("MenuGame.OnClick_ExitSettings") ||
                o.second.starts_with("MenuGame.OnClick_ExitSettings") ||
                o.first.starts_with("MenuSettings.") || o.second.starts_with("MenuSettings."))
        << o.first << " / " << o.second;
  Run("press MenuGame.OnClick_ExitSettings");
  // The lists open over the map, dimming it.
  ASSERT_EQ(Run("press MenuGame.OnClick_Ranking")["ok"], true);
  ExpectClean("ranking");
  Run("press UIRankings.OnClick_Exit");
  ASSERT_EQ(Run("press MenuGame.OnClick_MyRopes")["ok"], true);
  ExpectClean("owned ropes");
  Run("press UIMyRopes.OnClick_Exit");
}

TEST_P(LayoutCheckTest, TheKnittingScreenFitsToo) {
  ASSERT_EQ(Run("press MenuGame.OnClick_Knitting")["ok"], true);
  Run("advance 1");
  ASSERT_EQ(State()["mode"], "KNITTING");
  ExpectClean("knitting");
  ASSERT_EQ(Run("press MenuKnitting.OnClick_MyDress")["ok"], true);
  ExpectClean("garment list");
}

TEST_P(LayoutCheckTest, OverlaysAndPopupsCoverTheWholeScreen) {
  Scene& scene = game().scene();
  GameObject* canvas = scene.FindRoot("MainCanvas");
  ASSERT_NE(canvas, nullptr);
  for (const char* path : {"GamePanel/Touch", "AdIndicator", "GamePanel/RankingPanel",
                           "GamePanel/MyRopesPanel", "KnittingPanel/Touch", "KnittingPanel/MyDress"}) {
    GameObject* o = canvas->Find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_TRUE(CoversScreen(*o)) << path;
  }
  // Every popup the factory opens, its dimmed background edge to edge and its buttons in the safe area.
  FactoryPopup& popups = *FactoryPopup::Instance;
  const std::vector<GameObject*> opened = {
      popups.XMoneyPopup(nullptr, nullptr, 3, 30), popups.AutoClickPopup(nullptr, nullptr, 2, 30),
      popups.RopePopup(nullptr, nullptr, 2), popups.RateUs(), popups.LoadingBarNewMap()};
  for (GameObject* popup : opened) {
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CoversScreen(*popup)) << popup->name();
    const LayoutCheck::Report report = LayoutCheck::Check(scene);
    EXPECT_TRUE(report.outside.empty()) << popup->name() << ": " << Describe(report);
    scene.Destroy(*popup);
    Run("advance 0.1");
  }
}

TEST_P(LayoutCheckTest, ATapInEveryPartOfThePlayAreaSpeedsTheRotorUp) {
  const Rect screen = Canvas::CanvasRect();
  const Rect safe = Canvas::SafeRect();
  // A grid over the whole screen, edges and the strips under a notch included; points on a button are
  // the button's, all others must reach the touch area.
  int taps = 0;
  for (const float fy : {0.01f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.99f})
    for (const float fx : {0.02f, 0.3f, 0.5f, 0.7f, 0.98f}) {
      const Vec2 p(screen.width * fx, screen.height * fy);
      const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
      const float before = State()["speedMultiplier"].get<float>();
      const auto down = Run("down MenuGame.Touch " + at);
      if (down["ok"] != true) {
        // Only a HUD element may take the finger, and never in the free band between the bars.
        EXPECT_EQ(down["error"], "covered") << at;
        EXPECT_FALSE(p.y > safe.y + 640.0f && p.y < safe.y + safe.height - 460.0f && p.x > safe.x + 200.0f &&
                     p.x < safe.x + safe.width - 200.0f)
            << "the play area is dead at " << at;
        continue;
      }
      Run("up MenuGame.Touch " + at);
      EXPECT_GT(State()["speedMultiplier"].get<float>(), before) << at;
      ++taps;
      // Let the speed settle back so the next tap can raise it again.
      Run("advance 3");
    }
  EXPECT_GE(taps, 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest, ::testing::ValuesIn(kViewports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenShapeTest, TheReferenceFitsAndTheCanvasSpansTheScreen) {
  struct Case {
    Vec2 pixels;
    Vec2 size;  // canvas units
    float pixelsPerUnit;
  } cases[] = {
      {{1080, 1920}, {1080, 1920}, 1.0f},             // the reference itself
      {{390, 844}, {1080, 2337.23f}, 390.0f / 1080},  // a tall phone: width matches, taller
      {{768, 1024}, {1440, 1920}, 1024.0f / 1920},    // a tablet: height matches, wider
      {{1280, 800}, {3072, 1920}, 800.0f / 1920},     // landscape
  };
  for (const Case& c : cases) {
    const ScreenShape s = ScreenShape::Fit(c.pixels);
    EXPECT_NEAR(s.size.x, c.size.x, 0.05f);
    EXPECT_NEAR(s.size.y, c.size.y, 0.05f);
    EXPECT_NEAR(s.pixelsPerUnit, c.pixelsPerUnit, 1e-5f);
    EXPECT_GE(s.size.x, Canvas::kReferenceWidth - 0.01f);
    EXPECT_GE(s.size.y, Canvas::kReferenceHeight - 0.01f);
  }
  // Insets become the safe area in canvas units; absurd ones still leave the middle of the screen.
  const ScreenShape notch = ScreenShape::Fit({1170, 2532}, {141, 0, 102, 0});
  EXPECT_NEAR(notch.safe.y, 102 / notch.pixelsPerUnit, 0.01f);
  EXPECT_NEAR(notch.safe.y + notch.safe.height, notch.size.y - 141 / notch.pixelsPerUnit, 0.01f);
  const ScreenShape absurd = ScreenShape::Fit({400, 800}, {5000, -3, NAN, 5000});
  EXPECT_GT(absurd.safe.width, 0.0f);
  EXPECT_GT(absurd.safe.height, 0.0f);
  EXPECT_EQ(absurd.safe.y, 0.0f);
}

// The map's camera shows the rotor, its reels, the output reel and both labels in the space between the
// HUD's bars at every shape from 3:4 to 9:21 and landscape, as large as that space allows.
class FramingTest : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    CanvasScreen::Reset();
  }
  // Canvas points of `world` through the main camera.
  static Vec2 OnScreen(const Camera& camera, Vec3 world) {
    const Rect canvas = Canvas::CanvasRect();
    return Vec2(camera.WorldToScreenPoint(world, {canvas.width, canvas.height}));
  }
};

TEST_F(FramingTest, TheRotorAndItsReelFitBetweenTheBarsAtEveryShape) {
  WriteDataFile("InputReelSave0.json", FullRing());
  BootAndStart();
  const std::vector<Vec3> subject = MapFramePoints();
  const Vec2 shapes[] = {{1536, 2048}, {1080, 1920}, {1080, 2340}, {1170, 2532},
                         {1080, 2520}, {2048, 1536}, {1280, 800},  {2520, 1080}};
  for (const Vec2 pixels : shapes) {
    CanvasScreen::Set(ScreenShape::Fit(pixels));
    Run("advance 0.1");
    const Camera* camera = Camera::Main(game().scene());
    ASSERT_TRUE(camera);
    const auto* framing = camera->gameObject().GetComponent<CameraFraming>();
    ASSERT_TRUE(framing);
    const Rect area = framing->FreeArea(Canvas::CanvasRect(), Canvas::SafeRect());
    Vec2 low(1e9f), high(-1e9f);
    for (const Vec3& p : subject) {
      const Vec2 at = OnScreen(*camera, p);
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    const std::string what =
        std::to_string(static_cast<int>(pixels.x)) + "x" + std::to_string(static_cast<int>(pixels.y));
    EXPECT_GE(low.x, area.x - 1.0f) << what;
    EXPECT_GE(low.y, area.y - 1.0f) << what;
    EXPECT_LE(high.x, area.x + area.width + 1.0f) << what;
    EXPECT_LE(high.y, area.y + area.height + 1.0f) << what;
    // As large as it fits: it touches the free area's sides or its top and bottom.
    const bool fillsWidth = high.x - low.x > area.width - 2.0f;
    const bool fillsHeight = high.y - low.y > area.height - 2.0f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << what;
    // And centred there.
    EXPECT_NEAR((low.x + high.x) * 0.5f, area.x + area.width * 0.5f, 1.0f) << what;
    EXPECT_NEAR((low.y + high.y) * 0.5f, area.y + area.height * 0.5f, 1.0f) << what;
  }
}

TEST_F(FramingTest, TheKnittingReelRowStaysOnATallScreen) {
  WriteDataFile("remote_config.json", R"({"KnitButtonShowLevel": 0})");
  WriteDataFile("InputReelSave0.json", FullRing());
  BootAndStart();
  ASSERT_EQ(Run("press MenuGame.OnClick_Knitting")["ok"], true);
  for (const Vec2 pixels : {Vec2(1080, 1920), Vec2(1080, 2520), Vec2(1536, 2048)}) {
    CanvasScreen::Set(ScreenShape::Fit(pixels));
    Run("advance 0.2");
    const Camera* camera = Camera::Main(game().scene());
    ASSERT_TRUE(camera);
    const auto* knitting = game().scene().FindObjectOfType<KnittingSystem>();
    ASSERT_TRUE(knitting);
    const Rect canvas = Canvas::CanvasRect();
    for (const KnittingReel* reel : knitting->KnittingReels) {
      const Vec2 at = OnScreen(*camera, reel->transform().position());
      EXPECT_GT(at.x, 0.0f) << pixels.x << "x" << pixels.y;
      EXPECT_LT(at.x, canvas.width) << pixels.x << "x" << pixels.y;
    }
  }
}

// The driver's own view of it: `screen` sets the shape, `rect` answers in canvas units and in screen
// pixels for buttons, touch targets and labels alike, and bad shapes are refused.
TEST_F(FramingTest, ScreenAndRectAnswerForEveryKindOfElement) {
  BootAndStart();
  const auto shape = Run("screen 390 844 47 0 34 0");
  ASSERT_EQ(shape["ok"], true) << shape.dump();
  EXPECT_NEAR(shape["canvas"]["height"].get<float>(), 2337.23f, 0.05f);
  EXPECT_NEAR(shape["safe"]["y"].get<float>(), 34.0f * 1080.0f / 390.0f, 0.05f);
  Run("advance 0.1");
  for (const char* name : {"MenuGlobals.txtGold", "MenuGame.OnClick_Settings", "MenuGame.Touch",
                           "OutputReelController.TxtCurrentMoney"}) {
    const auto a = Run(std::string("rect ") + name);
    ASSERT_EQ(a["ok"], true) << name << a.dump();
    const float ppu = 390.0f / 1080.0f;
    // The same rectangle both ways: pixels from the top-left, canvas units from the bottom-left.
    EXPECT_NEAR(a["screen"]["width"].get<float>(), a["canvas"]["width"].get<float>() * ppu, 0.01f) << name;
    EXPECT_NEAR(a["screen"]["y"].get<float>(),
                844.0f - (a["canvas"]["y"].get<float>() + a["canvas"]["height"].get<float>()) * ppu, 0.05f)
        << name;
  }
  // The totals sit just under the notch.
  const auto gold = Run("rect MenuGlobals.txtGold");
  EXPECT_GE(gold["screen"]["y"].get<float>(), 47.0f);
  EXPECT_LT(gold["screen"]["y"].get<float>(), 47.0f + 60.0f);
  EXPECT_EQ(Run("rect NoSuch.Thing")["error"], "unknown");
  EXPECT_EQ(Run("rect MenuSettings.OnClick_Exit")["error"], "hidden");
  for (const char* bad : {"screen", "screen 390", "screen 0 844", "screen 390 844 1 2 3",
                          "screen 390 844 -1 0 0 0", "screen 99999 844", "screen x 844"})
    EXPECT_EQ(Run(bad)["ok"], false) << bad;
  EXPECT_EQ(Run("layout")["layout"]["touchCoverage"], 1.0);
}

}  // namespace
}  // namespace lumora
