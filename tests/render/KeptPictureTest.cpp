// Frames drawn into the kept picture draw again only what changed; every such frame must be exactly the
// frame drawn whole, through play, popups, the advertisement and the knitting view.
#ifdef LUMORA_HAS_DESKTOP

#include <string>

#include "RenderTestKit.h"
#include "bonus/FactoryPopup.h"
#include "frame/MainLevelManager.h"
#include "platform/gl/RenderTarget.h"

namespace lumora::test {
namespace {

class KeptPictureTest : public ClientFixture {
 protected:
  // How many pixels of the kept frame differ from the same frame drawn whole; where the first one is.
  int Differences(std::string& first) {
    const Frame kept = Grab();
    Frame whole;
    renderer().ReadWholeFrame(whole.rgba, whole.width, whole.height);
    if (kept.rgba.size() != whole.rgba.size() || kept.rgba.empty()) {
      first = "no frame";
      return -1;
    }
    int n = 0;
    for (size_t i = 0; i < kept.rgba.size(); i += 4) {
      if (kept.rgba[i] == whole.rgba[i] && kept.rgba[i + 1] == whole.rgba[i + 1] &&
          kept.rgba[i + 2] == whole.rgba[i + 2])
        continue;
      if (n++ == 0) {
        const size_t pixel = i / 4;
        first = "x " + std::to_string(pixel % static_cast<size_t>(kept.width)) + ", row " +
                std::to_string(pixel / static_cast<size_t>(kept.width)) + " from the top";
      }
    }
    return n;
  }
  // A few frames in a row, each checked.
  void ExpectFramesMatch(const char* during, int frames = 4) {
    for (int f = 0; f < frames; ++f) {
      client().Advance(1.0 / 60.0);
      std::string first;
      const int n = Differences(first);
      EXPECT_EQ(n, 0) << during << ", frame " << f << ": " << n << " pixels differ, the first at " << first;
    }
  }
};

TEST_F(KeptPictureTest, EveryFrameMatchesTheFrameDrawnWhole) {
  WriteDataFile("InputReelSave0.json", FullMapSave());
  SetPreferenceFloat("PREF_ROPE", 5000.0f);
  LUMORA_BOOT_OR_SKIP();
  client().Advance(1.0);
  ExpectFramesMatch("the map at rest");
  // Only a part of a frame on the map changes: the panels stay as they were.
  EXPECT_LT(renderer().LastStats().redrawnPixels, kWidth * kHeight);
  EXPECT_GT(renderer().LastStats().redrawnPixels, 0);

  const Vec2 playArea(540.0f, 1150.0f);
  client().CanvasPointerDown(playArea);
  client().Advance(1.0);
  ExpectFramesMatch("the screen held, rolls winding", 8);
  client().CanvasPointerUp(playArea);
  ExpectFramesMatch("let go");

  ASSERT_TRUE(FactoryPopup::Instance);
  ASSERT_TRUE(FactoryPopup::Instance->XMoneyPopup(nullptr, nullptr, 2, 60));
  ExpectFramesMatch("a popup opening", 6);
  client().Advance(0.5);
  ExpectFramesMatch("a popup open");

  client().platform().Ads().ShowRewarded("RW_Test");
  ExpectFramesMatch("the advertisement counting down");

  ASSERT_TRUE(MainLevelManager::Instance);
  MainLevelManager::Instance->ToKnittingSystem();
  ExpectFramesMatch("the knitting view coming in", 6);
}

// The picture is kept off the window; each frame shown is the kept picture copied whole to the window.
TEST_F(KeptPictureTest, TheWindowShowsTheKeptPicture) {
  WriteDataFile("InputReelSave0.json", FullMapSave());
  LUMORA_BOOT_OR_SKIP();
  client().Advance(1.0);
  const Frame kept = Grab();
  renderer().PresentOffscreen();
  Frame shown;
  shown.width = kept.width;
  shown.height = kept.height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  RenderTarget::ReadTopFirst(shown.width, shown.height, shown.rgba);
  ASSERT_EQ(shown.rgba.size(), kept.rgba.size());
  EXPECT_TRUE(shown.rgba == kept.rgba);
  // Not an empty picture shown as another empty one: the map is in it.
  EXPECT_GT(CountInk(shown, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}), 100);
}

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP
