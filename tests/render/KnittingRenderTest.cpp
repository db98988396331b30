// The knitting view: stitches take the colour of the rope they are knitted with, and the garment's
// picture goes to the share sheet with a notice on screen.
#ifdef LUMORA_HAS_DESKTOP

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>

#include "RenderTestKit.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnitItem.h"
#include "knitting/KnitPoint.h"
#include "knitting/KnittingSystem.h"
#include "persistence/SaveSystem.h"
#include "presentation/CameraManager.h"

namespace lumora::test {
namespace {

class KnittingRenderTest : public ClientFixture {
 protected:
  // A full map (every colour unlocked) and plenty of rope, in the knitting view.
  bool BootKnitting() {
    WriteDataFile("InputReelSave0.json", FullMapSave());
    SetPreferenceFloat("PREF_ROPE", 5000.0f);
    if (!Boot(720, 1280)) return false;
    client().Advance(1.0);
    if (!MainLevelManager::Instance) return true;
    MainLevelManager::Instance->ToKnittingSystem();
    client().Advance(0.5);
    return true;
  }
  KnitItem* Garment() {
    auto* system = client().scene().FindObjectOfType<KnittingSystem>();
    return system ? system->MItem : nullptr;
  }
  void Hold(Vec2 canvas, double seconds) {
    client().CanvasPointerDown(canvas);
    client().Advance(seconds);
    client().CanvasPointerUp(canvas);
  }
};

TEST_F(KnittingRenderTest, KnittedStitchesTakeTheChosenRopesColour) {
  LUMORA_REQUIRE_CLIENT(BootKnitting());
  ASSERT_TRUE(MainLevelManager::Instance);
  KnitItem* garment = Garment();
  ASSERT_TRUE(garment);
  ASSERT_GT(garment->StitchCount(), 10);
  const Color blue = GameConfigManager::Instance->GetRopeReelLevelElement(1).RopeMaterial->color;
  const Color unknitted = GameConfigManager::Instance->DefaultKnittingMaterial->color;

  PointerHandler* colour = UIInput::FindHandler(client().scene(), "MenuKnitting.UIKnitItemColors[1]");
  ASSERT_TRUE(colour);
  // Holding a colour knits with it; the hint that covers the garment stays away while a finger is down.
  const Vec2 button = UIRectOf(colour->gameObject()).Center();
  client().CanvasPointerDown(button);
  client().Advance(2.0);
  const int knitted = garment->CurrentIndex();
  ASSERT_GT(knitted, 6);
  ASSERT_LT(knitted, garment->StitchCount());

  const Frame frame = Grab();
  client().CanvasPointerUp(button);
  const auto pixel = [&](int i) {
    return Project(garment->MPoints[static_cast<size_t>(i)]->transform().position());
  };
  // Labels drawn over the garment (the knitting hint) hide what lies under their glyphs.
  const auto hidden = [&](Vec2 at) {
    for (const auto& label : renderer().Painter().Labels()) {
      const Rect r = ToPixels(label.ink);
      if (r.Contains(at)) return true;
    }
    return false;
  };
  const auto distance = [&](int i, Color c) {
    const Vec2 at = pixel(i);
    return frame.NearestColour(static_cast<int>(at.x), static_cast<int>(at.y), 2, Bytes(c));
  };
  // The newest few are still growing in.
  int shown = 0, blueKnitted = 0;
  for (int i = 0; i < knitted - 4; ++i) {
    if (hidden(pixel(i))) continue;
    ++shown;
    blueKnitted += distance(i, blue) < 40.0f;
  }
  int left = 0, greyLeft = 0;
  for (int i = knitted; i < garment->StitchCount(); ++i) {
    if (hidden(pixel(i))) continue;
    ++left;
    greyLeft += distance(i, unknitted) < 40.0f && distance(i, blue) > 60.0f;
  }
  ASSERT_GT(shown, 4);
  ASSERT_GT(left, 4);
  EXPECT_GE(blueKnitted, shown * 9 / 10);
  EXPECT_GE(greyLeft, left * 9 / 10);
}

// Knitted with the palest rope, cotton white, the done stitches still read apart from those to do at a
// glance: another colour, no weave, and smaller.
TEST_F(KnittingRenderTest, DoneAndToDoStitchesDifferAtAGlanceEvenInThePalestRope) {
  if (!BootKnitting()) GTEST_SKIP() << "no GL context on this machine";
  KnitItem* garment = Garment();
  ASSERT_TRUE(garment);
  PointerHandler* colour = UIInput::FindHandler(client().scene(), "MenuKnitting.UIKnitItemColors[0]");
  ASSERT_TRUE(colour);
  Hold(UIRectOf(colour->gameObject()).Center(), 2.0);
  client().Advance(0.5);
  const int knitted = garment->CurrentIndex();
  ASSERT_GT(knitted, 6);
  ASSERT_LT(knitted + 6, garment->StitchCount());
  const Frame frame = Grab();
  const auto mean = [&](int from, int to) {
    Vec3 sum(0.0f);
    for (int i = from; i < to; ++i) {
      const Vec2 at = Project(garment->MPoints[static_cast<size_t>(i)]->transform().position());
      sum += frame.At(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    return sum / static_cast<float>(to - from);
  };
  const Vec3 done = mean(0, knitted);
  const Vec3 todo = mean(knitted, garment->StitchCount());
  EXPECT_GT(glm::length(done - todo), 60.0f);
  const float doneScale = garment->MPoints.front()->transform().localScale().x;
  const float todoScale = garment->MPoints.back()->transform().localScale().x;
  EXPECT_FLOAT_EQ(doneScale, 1.0f);
  EXPECT_LT(todoScale, 0.75f * doneScale);
  // Taking the last stitch back makes it one to do again, in look as in count.
  client().scene().FindObjectOfType<KnittingSystem>()->Undo();
  EXPECT_LT(garment->MPoints[static_cast<size_t>(knitted - 1)]->transform().localScale().x, 0.75f);
}

// A finger on a button as the window goes away: the press is cancelled, so the button the player never
// released does nothing, even when the release arrives afterwards.
TEST_F(KnittingRenderTest, LeavingTheWindowWithAFingerOnAButtonClicksNothing) {
  LUMORA_REQUIRE_CLIENT(BootKnitting());
  auto* knitting = client().scene().FindObjectOfType<KnittingSystem>();
  ASSERT_TRUE(knitting && knitting->IsActive());
  const Button* home = UIInput::FindButton(client().scene(), "MenuKnitting.OnClick_Home");
  ASSERT_TRUE(home);
  const Vec2 centre = UIRectOf(home->gameObject()).Center();
  const struct {
    const char* name;
    SDL_WindowEventID event;
  } cases[] = {{"Minimised", SDL_WINDOWEVENT_MINIMIZED},
               {"Hidden", SDL_WINDOWEVENT_HIDDEN},
               {"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    client().CanvasPointerDown(centre);
    ASSERT_EQ(client().input().PressedButton(), home);
    SDL_Event gone{};
    gone.type = SDL_WINDOWEVENT;
    gone.window.event = static_cast<Uint8>(k.event);
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    client().Advance(0.2);
    EXPECT_FALSE(client().input().IsPointerDown());
    EXPECT_EQ(client().input().PressedButton(), nullptr);
    client().CanvasPointerUp(centre);
    client().Advance(0.2);
    // Back on the screen: the view the pause closed is open again, still the knitting one.
    SDL_Event back{};
    back.type = SDL_WINDOWEVENT;
    back.window.event = static_cast<Uint8>(SDL_WINDOWEVENT_RESTORED);
    ASSERT_EQ(SDL_PushEvent(&back), 1);
    client().Advance(0.2);
    EXPECT_TRUE(knitting->IsActive()) << "the home button was never released";
  }
  // Back on screen, a whole press works again.
  Hold(centre, 0.1);
  client().Advance(0.5);
  EXPECT_FALSE(knitting->IsActive());
}

// Minimised with a finger on a colour: the finger lets go, knitting stops, every stitch the rope was paid
// for is written at once (a phone may end the game from there), and closing the window keeps them.
TEST_F(KnittingRenderTest, LeavingTheScreenLetsGoOfTheFingerAndClosingKeepsTheStitches) {
  LUMORA_REQUIRE_CLIENT(BootKnitting());
  KnitItem* garment = Garment();
  ASSERT_TRUE(garment);
  PointerHandler* colour = UIInput::FindHandler(client().scene(), "MenuKnitting.UIKnitItemColors[1]");
  ASSERT_TRUE(colour);
  client().CanvasPointerDown(UIRectOf(colour->gameObject()).Center());
  client().Advance(1.5);
  const int knitted = garment->CurrentIndex();
  ASSERT_GT(knitted, 3);

  SDL_Event minimised{};
  minimised.type = SDL_WINDOWEVENT;
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  ASSERT_EQ(SDL_PushEvent(&minimised), 1);
  client().Advance(1.5);
  EXPECT_FALSE(client().input().IsPointerDown());
  EXPECT_LE(garment->CurrentIndex(), knitted + 1) << "nothing knits on unseen";
  const int kept = garment->CurrentIndex();
  const std::optional<DataKnitSystem> written = SaveSystem::ReadKnitSystem();
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->ItemKnitIndex, kept) << "the stitches are on disk while the window is away";

  client_.reset();
  ASSERT_TRUE(BootKnitting());
  ASSERT_TRUE(Garment());
  EXPECT_EQ(Garment()->CurrentIndex(), kept);
}

TEST_F(KnittingRenderTest, SharingRendersTheGarmentAndTellsThePlayerWhereItWent) {
  LUMORA_REQUIRE_CLIENT(BootKnitting());
  ASSERT_TRUE(CameraManager::Instance);
  Hold({540.0f, 1100.0f}, 1.0);
  CameraManager::Instance->ShareKnitting();
  client().Advance(0.3);

  const auto& shares = client().platform().Share().Shares();
  ASSERT_EQ(shares.size(), 1u);
  ASSERT_FALSE(shares[0].path.empty());
  EXPECT_TRUE(std::filesystem::exists(shares[0].path));
  EXPECT_TRUE(client().platform().Share().CurrentNotice(client().Clock()).has_value());
  // The notice's title and the folder are on screen, over the top of the view.
  const Rect notice = ToPixels({90, 1920 - 470, 900, 190});
  EXPECT_GT(CountInk(Grab(), notice), 50);
  client().Advance(DesktopShareSheet::kNoticeSeconds + 0.5);
  EXPECT_FALSE(client().platform().Share().CurrentNotice(client().Clock()).has_value());
}

TEST_F(KnittingRenderTest, TheRendererDrawsACameraIntoAPicture) {
  LUMORA_REQUIRE_CLIENT(BootKnitting());
  ASSERT_TRUE(CameraManager::Instance && CameraManager::Instance->KnittingSSCamera);
  std::vector<uint8_t> rgba;
  EXPECT_FALSE(renderer().RenderCamera(*CameraManager::Instance->KnittingSSCamera, 0, 10, rgba));
  ASSERT_TRUE(renderer().RenderCamera(*CameraManager::Instance->KnittingSSCamera, 70, 100, rgba));
  ASSERT_EQ(rgba.size(), 70u * 100u * 4u);
  // Something besides the background: the garment sits in the middle of the picture.
  const Vec3 corner(rgba[0], rgba[1], rgba[2]);
  int differ = 0;
  for (size_t i = 0; i < rgba.size(); i += 4)
    differ += glm::length(Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) - corner) > 30.0f;
  EXPECT_GT(differ, 100);
  // The window's own frame is untouched by the off-screen picture.
  client().Advance(1.0 / 60.0);
  const Frame frame = Grab();
  EXPECT_EQ(frame.width, 720);
}

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP
