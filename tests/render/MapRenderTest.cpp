// The rope map as a player sees it: pixels of real frames, checked by region, not against pictures.
#ifdef LUMORA_HAS_DESKTOP

#include <set>

#include "RenderTestKit.h"
#include "bonus/BonusManager.h"
#include "bonus/FactoryPopup.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UIInput.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "platform/gl/SpriteStyles.h"
#include "presentation/Screenshot.h"
#include "rope/CustomRoll.h"
#include "rope/InputReelController.h"
#include "rope/OutputReelController.h"
#include "rope/RopeSystemController.h"
#include "ui/MenuGame.h"
#include "ui/MenuGlobals.h"

namespace lumora::test {
namespace {

class MapRenderTest : public ClientFixture {
 protected:
  void BootFullMap() { WriteDataFile("InputReelSave0.json", FullMapSave()); }
  std::vector<InputReelController*> Reels() {
    std::vector<InputReelController*> reels;
    for (const auto& root : client().scene().roots()) root->GetComponentsInChildren(reels);
    return reels;
  }
};

// The first reels a player buys are the ones they look for: each of the first four shows its own colour
// where it stands, none hidden behind the column.
TEST_F(MapRenderTest, TheFirstReelsBoughtStandInPlainView) {
  LUMORA_BOOT_OR_SKIP(720, 1280);
  client().Advance(1.0);
  ASSERT_TRUE(MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem);
  RopeSystemController& map = *MainLevelManager::Instance->ActiveRopeSystem;
  // Levels whose colours the grey column and the green base cannot pass for.
  const int levels[] = {1, 5, 9, 3};
  for (int bought = 1; bought <= 4; ++bought) {
    map.AddNewInputReel(levels[bought - 1]);
    client().Advance(1.0);
    const Frame frame = Grab();
    for (const InputReelController* reel : Reels()) {
      const Vec2 at = Project(reel->ReelMesh->position() + Vec3(0.0f, 0.2f, 0.0f));
      EXPECT_LT(frame.NearestColour(static_cast<int>(at.x), static_cast<int>(at.y), 5,
                                    Bytes(reel->GetMaterial()->color)),
                60.0f)
          << "level " << reel->RopeLevel << " with " << bought << " reels";
    }
  }
}

// The rolls' value stays readable with the map buttons shown: the next-map button and its progress bar
// hang from the top, where the value used to stand.
TEST_F(MapRenderTest, TheMapButtonsLeaveTheRollValueInSight) {
  BootFullMap();
  WriteDataFile("remote_config.json", R"({"IsNewMapEnable": true, "NewMapButtonShowLevel": 0})");
  LUMORA_BOOT_OR_SKIP(720, 1280);
  client().Advance(6.0);
  const Button* next = UIInput::FindButton(client().scene(), "MenuGame.OnClick_NextMap");
  ASSERT_TRUE(next && next->gameObject().activeInHierarchy());
  ASSERT_TRUE(MenuGame::Instance);
  const GameObject* status = MenuGame::Instance->ObjNewMapStatus;
  ASSERT_TRUE(status && status->activeInHierarchy());
  const Rect* value = nullptr;
  for (const auto& label : renderer().Painter().Labels())
    if (label.text->driverName == "OutputReelController.TxtCurrentMoney") value = &label.ink;
  ASSERT_TRUE(value);
  for (const Rect& cover : {UIRectOf(next->gameObject()), UIRectOf(*status)}) {
    const bool apart = value->x >= cover.x + cover.width || cover.x >= value->x + value->width ||
                       value->y >= cover.y + cover.height || cover.y >= value->y + value->height;
    EXPECT_TRUE(apart) << "the roll value lies under a map button";
  }
}

// Map 1 has a beige sky: the first rolls there, of the first reel's pale rope, stand out plainly against
// the spool they wind on.
TEST_F(MapRenderTest, NewRollsStandOutOnTheSpoolOfMapOne) {
  WriteDataFile(
      "InputReelSave1.json",
      R"({"InputReelGroups":[{"Index":1,"ReelMeshIndex":0,"SlotCount":12,"InputReels":[{"ReelLevel":0}]}]})");
  {
    auto prefs = SqlitePreferenceStore::Open(folder_.path() / "prefs.sqlite3");
    ASSERT_TRUE(prefs);
    prefs->SetInt("PREF_CURRENT_ROPE_SYSTEM", 1);
    prefs->SetInt("PREF_MAP_UPGRADE_LEVEL", 1);
  }
  LUMORA_BOOT_OR_SKIP(720, 1280);
  client().Advance(1.0);
  ASSERT_TRUE(MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem);
  RopeSystemController& map = *MainLevelManager::Instance->ActiveRopeSystem;
  ASSERT_EQ(map.Index(), 1);
  OutputReelController& reel = *map.MOutputReelController;
  for (int i = 0; i < 300 && reel.RollCount() < 2; ++i) Tap({540, 1000});
  ASSERT_GE(reel.RollCount(), 2);
  client().Advance(0.2);
  const Frame frame = Grab();
  const Vec3 rope = Bytes(GameConfigManager::Instance->GetRopeReelLevelElement(0).RopeMaterial->color);
  // The first roll is drawn in its rope's colour...
  const Vec2 roll = Project(reel.Rolls.front()->transform().position());
  EXPECT_LT(frame.NearestColour(static_cast<int>(roll.x), static_cast<int>(roll.y), 12, rope), 45.0f);
  // ...and the bare spool beside it, which every roll of the line winds against, is plainly darker than
  // that pale rope (and than the beige sky), not a shade of it: a light birch spool was.
  const Vec2 bare = Project(reel.transform().position() + Vec3(-0.3f, 0.0f, 0.0f));
  const int x = static_cast<int>(bare.x);
  const int y = static_cast<int>(bare.y);
  const float spool = frame.MeanLuminance(x - 20, y - 12, x + 20, y + 12);
  const float pale = 0.3f * rope.x + 0.59f * rope.y + 0.11f * rope.z;
  EXPECT_LT(spool, pale - 120.0f) << spool << " " << pale;
}

// A scripted run can watch a test advertisement to its end with the overlay's own buttons: the bonus a
// button asked for runs once the advertisement is closed.
TEST_F(MapRenderTest, AScriptedPressClosesTheTestAdvertisementAndTheBonusRuns) {
  BootFullMap();
  WriteDataFile("remote_config.json", R"({"BonusButtonPeriod": 1, "PopUpTimeFirst": 9999})");
  ClientOptions options;
  options.dataDir = folder_.path().string();
  // Small and short: only the buttons' timing matters here.
  options.windowWidth = 270;
  options.windowHeight = 480;
  options.frames = 9 * 60;
  options.presses = {{"UIBonusButtonItem[0].OnClick", 2.0},
                     {std::string(DesktopClient::kAdSkip), 3.0},  // mid-countdown: skip is still offered
                     {"UIBonusButtonItem[0].OnClick", 3.5},
                     {std::string(DesktopClient::kAdClose), 8.7}};
  client_ = std::make_unique<DesktopClient>(options);
  if (!client_->Start()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(client().Run(), 0);
  const auto& asked = client().platform().Ads().Requested();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(client().platform().Ads().Overlay().IsOpen());
  ASSERT_TRUE(BonusManager::Instance);
  EXPECT_TRUE(BonusManager::Instance->IsAutoClickActive);
}

// Every half turn the money point's "+$" rises; it never lands on the income-per-second label.
TEST_F(MapRenderTest, TheMoneyPointsPlusNeverLandsOnTheIncomeLabel) {
  BootFullMap();
  LUMORA_BOOT_OR_SKIP(720, 1280);
  client().Advance(1.0);
  int seen = 0;
  for (int i = 0; i < 60; ++i) {
    Tap({540, 1000});  // speeds the rotor: a payment every second or so
    const Rect* perSec = nullptr;
    for (const auto& label : renderer().Painter().Labels())
      if (label.text->driverName == "InputReelGroup.TxtPerSec") perSec = &label.ink;
    ASSERT_TRUE(perSec);
    for (const auto& label : renderer().Painter().Labels()) {
      if (label.text->text.rfind("+$", 0) != 0 || label.text->color.a < 0.05f) continue;
      ++seen;
      const Rect& plus = label.ink;
      const bool apart = plus.x >= perSec->x + perSec->width || perSec->x >= plus.x + plus.width ||
                         plus.y >= perSec->y + perSec->height || perSec->y >= plus.y + plus.height;
      EXPECT_TRUE(apart) << label.text->text << " on the income label at step " << i;
    }
  }
  EXPECT_GT(seen, 5);
}

TEST_F(MapRenderTest, ReelsShowTheirRopeColoursWhereTheRingPutsThem) {
  BootFullMap();
  LUMORA_BOOT_OR_SKIP(720, 1280);
  client().Advance(3.0);
  const Frame frame = Grab();
  const auto reels = Reels();
  ASSERT_EQ(reels.size(), 12u);
  int matched = 0;
  std::set<int> levels;
  for (const InputReelController* reel : reels) {
    ASSERT_TRUE(reel->GetMaterial());
    const Vec2 at = Project(reel->ReelMesh->position() + Vec3(0.0f, 0.2f, 0.0f));
    const Vec3 own = Bytes(reel->GetMaterial()->color);
    const float ownDistance = frame.NearestColour(static_cast<int>(at.x), static_cast<int>(at.y), 5, own);
    // Lit and patterned, the spool stays nearer its own rope's colour than to any other reel's.
    bool nearestIsOwn = ownDistance < 60.0f;
    for (const InputReelController* other : reels) {
      if (other == reel) continue;
      const Vec3 theirs = Bytes(other->GetMaterial()->color);
      if (glm::length(theirs - own) < 40.0f) continue;
      if (frame.NearestColour(static_cast<int>(at.x), static_cast<int>(at.y), 1, theirs) < ownDistance * 0.8f)
        nearestIsOwn = false;
    }
    if (nearestIsOwn) {
      ++matched;
      levels.insert(reel->RopeLevel);
    }
  }
  // The column or a neighbour's label may hide a spool or two from this angle; the ring as a whole shows.
  EXPECT_GE(matched, 10);
  EXPECT_GE(levels.size(), 10u);
}

TEST_F(MapRenderTest, MoneyLabelsAreDrawnAsGlyphsInTheirRectangles) {
  BootFullMap();
  LUMORA_BOOT_OR_SKIP();
  client().Advance(2.0);
  Text* gold = MenuGlobals::Instance ? MenuGlobals::Instance->txtGold : nullptr;
  ASSERT_TRUE(gold);
  ASSERT_FALSE(gold->text.empty());
  const Rect goldPixels = ToPixels(UIRectOf(gold->gameObject()));
  const Frame with = Grab();
  const int inkWith = CountInk(with, goldPixels);
  EXPECT_GT(inkWith, 40) << "'" << gold->text << "' left no ink";

  // The world label over the output reel: ink where the painter says its glyphs went.
  auto* reel = client().scene().FindObjectOfType<OutputReelController>();
  ASSERT_TRUE(reel && reel->TxtCurrentMoney);
  Rect worldInk;
  for (const auto& drawn : renderer().Painter().Labels())
    if (drawn.text == reel->TxtCurrentMoney) worldInk = drawn.ink;
  ASSERT_GT(worldInk.width, 0.0f);
  EXPECT_GT(CountInk(with, ToPixels(worldInk)), 10);

  // Without the label the same rectangle has none: the ink was the text's.
  gold->SetEnabled(false);
  client().Frame(0.0);
  EXPECT_LT(CountInk(Grab(), goldPixels), inkWith / 10);
}

TEST_F(MapRenderTest, APopupDarkensTheMapBehindIt) {
  BootFullMap();
  LUMORA_BOOT_OR_SKIP();
  client().Advance(1.0);
  // A strip of map beside where the popup's window will sit.
  const Rect strip = ToPixels({10, 700, 80, 600});
  const auto lum = [&](const Frame& f) {
    return f.MeanLuminance(static_cast<int>(strip.x), static_cast<int>(strip.y),
                           static_cast<int>(strip.x + strip.width), static_cast<int>(strip.y + strip.height));
  };
  const float before = lum(Grab());
  ASSERT_TRUE(FactoryPopup::Instance);
  ASSERT_TRUE(FactoryPopup::Instance->XMoneyPopup(nullptr, nullptr, 2, 60));
  client().Advance(0.5);
  const float after = lum(Grab());
  EXPECT_GT(before, 120.0f);
  EXPECT_LT(after, before * 0.5f);
}

TEST_F(MapRenderTest, TheTestAdvertisementCoversTheGameAndKeepsTheFinger) {
  BootFullMap();
  LUMORA_BOOT_OR_SKIP();
  client().Advance(1.0);
  Button* sell = UIInput::FindButton(client().scene(), "MenuGame.OnClick_Sell");
  ASSERT_TRUE(sell);
  int clicks = 0;
  sell->AddListener([&clicks] { ++clicks; });
  DesktopAdvertisingWrapper& ads = client().platform().Ads();
  ASSERT_TRUE(ads.IsInitialized());
  const float mapBefore = Grab().MeanLuminance(0, 300, 540, 600);
  ads.ShowRewarded("RW_Test");
  client().Advance(0.5);
  EXPECT_LT(Grab().MeanLuminance(0, 300, 540, 600), mapBefore * 0.4f);

  // A tap where the sell button lies reaches the advertisement, not the game.
  Tap(UIRectOf(sell->gameObject()).Center());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(ads.Overlay().IsOpen());

  Tap(AdOverlay::SkipRect().Center());
  EXPECT_FALSE(ads.Overlay().IsOpen());
  Tap(UIRectOf(sell->gameObject()).Center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(MapRenderTest, AFingerInWindowPixelsPressesTheButtonUnderIt) {
  LUMORA_BOOT_OR_SKIP(kWidth, kHeight);
  client().Advance(1.0);
  Button* settings = UIInput::FindButton(client().scene(), "MenuGame.OnClick_Settings");
  ASSERT_TRUE(settings);
  int clicks = 0;
  settings->AddListener([&clicks] { ++clicks; });
  const Rect r = UIRectOf(settings->gameObject());
  // Canvas units are 1080 x 1920 with the origin at the bottom; the window is 540 x 960 from the top.
  const Vec2 window{r.Center().x * 0.5f, (1920.0f - r.Center().y) * 0.5f};
  client().PointerDown(window);
  client().Advance(0.05);
  client().PointerUp(window);
  client().Advance(0.05);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MapRenderTest, TheScreenshotIsAPngOfTheDrawable) {
  LUMORA_BOOT_OR_SKIP(360, 640);
  client().Advance(0.5);
  // What `--screenshot` writes: the frame read back, as a PNG.
  Screenshot::Image image;
  client().ReadFrame(image.rgba, image.width, image.height);
  const auto file = folder_.path() / "shot.png";
  ASSERT_TRUE(Screenshot::WritePng(file, image, Screenshot::PngSpeed::Fast));
  std::ifstream in(file, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), 24);
  ASSERT_EQ(head.substr(1, 3), "PNG");
  const auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(head[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(head[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(head[at + 2])) << 8) |
           static_cast<uint8_t>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 360u);
  EXPECT_EQ(be32(20), 640u);
}

// The game ships no pictures: every sprite its screens name must have a look of the renderer's own, or it
// shows as a plain box in a made-up colour.
TEST_F(MapRenderTest, EverySpriteTheScreensNameHasALook) {
  LUMORA_BOOT_OR_SKIP(kWidth, kHeight);
  client().Advance(0.5);
  std::vector<Image*> images;
  for (const auto& root : client().scene().roots()) root->GetComponentsInChildren(images, true);
  std::set<std::string> unknown;
  for (const Image* image : images)
    if (!image->sprite.empty() && !LookOf(image->sprite).known) unknown.insert(image->sprite);
  EXPECT_GT(images.size(), 100u);
  EXPECT_TRUE(unknown.empty()) << "no look for " << *unknown.begin();
}

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP
