// The knitting mode played through the driver: holding to knit, rope running out and the more-rope
// offer, pricing and selling, garments and their unlocking, sharing, and keeping progress over a restart.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameConfigManager.h"
#include "knitting/ColorPaletteManager.h"
#include "knitting/KnitFixture.h"
#include "knitting/KnittingReel.h"
#include "knitting/UIMyDress.h"
#include "knitting/UIMyDressElement.h"
#include "persistence/SaveSystem.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraTouchControl.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

// One map reel of rope level 3 on six slots.
constexpr const char* kLevel3Map =
    R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":6,"InputReels":[{"ReelLevel":3}]}]})";

// There is no SetUp: each test boots its own game, since the files written beforehand differ.
// Tests that need a certain map do not use Start(), which would empty the folder and leave no
// chance to add the map before the boot.
class KnittingStoryTest : public test::KnitFixture {
 protected:
  // Rope is set after the boot because it lives in the running CoinManager.
  void StartWithRope(float rope, const std::string& remoteConfig = "") {
    Start(remoteConfig);
    SetRope(rope);
  }
};

TEST_F(KnittingStoryTest, HoldingKnitsFifteenStitchesASecondAndReleasingStops) {
  StartWithRope(1000);
  Enter();
  EXPECT_TRUE(Knitting().ObjTutorialArrow->activeSelf());
  EXPECT_EQ(Label("MenuKnitting.ObjTapNHoldToKnit"), "TAP & HOLD TO KNIT");
  ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
  EXPECT_EQ(Knitted(), 1) << "the first stitch comes with the touch";
  EXPECT_FALSE(Knitting().ObjTutorialArrow->activeSelf());
  // The first touch stores this preference, and the arrow's absence on the second visit below
  // relies on it.
  EXPECT_EQ(Run("pref PREF_IS_KNIT_TUTORIAL_DONE")["value"], 1);
  EXPECT_EQ(Label("MenuKnitting.ObjTapNHoldToKnit"), "<hidden>");
  EXPECT_TRUE(Knit()["isKnitting"]);
  game().Advance(1.0);
  // The rate is taken from the second second on, so the extra stitch that comes with the touch
  // itself does not count towards the 15.
  const int afterOne = Knitted();
  game().Advance(1.0);
  EXPECT_EQ(Knitted() - afterOne, 15);
  // One stitch costs one rope, the first included.
  EXPECT_FLOAT_EQ(Rope(), 1000.0f - static_cast<float>(Knitted()));
  ASSERT_EQ(Run("up MenuKnitting.Touch")["ok"], true);
  const int released = Knitted();
  game().Advance(1.0);
  EXPECT_EQ(Knitted(), released);
  EXPECT_FALSE(Knit()["isKnitting"]);
  EXPECT_EQ(Label("MenuKnitting.ObjTapNHoldToKnit"), "TAP & HOLD TO KNIT");
  // The arrow stays away on the next visit.
  Leave();
  Enter();
  EXPECT_FALSE(Knitting().ObjTutorialArrow->activeSelf());
}

TEST_F(KnittingStoryTest, OneRopeKnitsOneStitchThenReportsRopeFinished) {
  StartWithRope(1);
  Enter();
  // Entering with at most one rope already shows the panel, without the offer.
  EXPECT_TRUE(Knit()["ropeFinished"]);
  // Entering must not open the popup, even though the panel is up.
  EXPECT_FALSE(Shown("popup.OnClick_Claim"));
  ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
  EXPECT_EQ(Knitted(), 1);
  EXPECT_EQ(Rope(), 0.0f);
  // At 15 stitches a second a pass comes every four frames, so 0.2 seconds hold further passes.
  // They find no rope, make no stitch and bring the offer.
  game().Advance(0.2);
  ASSERT_EQ(Run("up MenuKnitting.Touch")["ok"], true);
  EXPECT_EQ(Knitted(), 1);
  EXPECT_EQ(Rope(), 0.0f) << "rope never goes below nothing";
  EXPECT_TRUE(Knit()["ropeFinished"]);
  EXPECT_TRUE(Shown("popup.OnClick_Claim")) << "a pass without rope opens the more-rope offer";
}

TEST_F(KnittingStoryTest, AFullGarmentAtRopeLevelThreeSellsFor433Point1) {
  // The map is written into the folder between two boots. The old game has to go first, so that
  // the new one reads this file when it starts.
  driver_.reset();
  WriteDataFile("InputReelSave0.json", kLevel3Map);
  BootAndStart();
  // The price depends on the map's highest level, so a map that failed to load stops the test here
  // and not at a puzzling price.
  ASSERT_EQ(MainLevelManager::Instance->ActiveRopeSystem->GetCurrentMaxRopeLevel(), 3);
  SetRope(1000);
  Enter();
  // This is the first case of GarmentValueTest played in the game: level 3 and a garment price of
  // 100 make 433.1. The label shows whole dollars, while the sale below still pays the fraction.
  EXPECT_NEAR(Knit()["sellPrice"].get<float>(), 433.1f, 1e-3f);
  EXPECT_EQ(Label("MenuKnitting.TxtSellPrice"), "$433");
  // The button is there but refuses the press until the garment is full.
  EXPECT_EQ(Run("press MenuKnitting.OnClick_Sell")["error"], "not interactable");
  ASSERT_TRUE(KnitToFull());
  EXPECT_EQ(Knitted(), 50);
  // KnitToFull holds on for 0.2 seconds after the last stitch. The rope is still down by exactly
  // 50, so a full garment stops the knitting.
  EXPECT_FLOAT_EQ(Rope(), 950.0f) << "a full garment takes no more rope";
  EXPECT_TRUE(Shown("MenuKnitting.OnClick_Share"));
  EXPECT_EQ(RootsNamed("FX_Confetti"), 1);
  // The needle has no next stitch to point at once the garment is full, and its object is switched
  // off.
  EXPECT_FALSE(Knitting().MNeedle->gameObject().activeSelf());
  const float before = Money();
  Press("MenuKnitting.OnClick_Sell");
  EXPECT_NEAR(Money() - before, 433.1f, 1e-2f);
  EXPECT_EQ(Knitted(), 0) << "the same garment starts again";
  EXPECT_EQ(Knit()["item"], 0);
  EXPECT_FALSE(Shown("MenuKnitting.OnClick_Share"));
}

TEST_F(KnittingStoryTest, AMapWithoutReelsPricesAtLevelZeroNotBelowNothing) {
  driver_.reset();
  WriteDataFile("InputReelSave0.json",
                R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":6,"InputReels":[]}]})");
  BootAndStart();
  // The reel group exists but has no reels, and the highest level then reads -1. Pricing must take
  // that as level 0, which leaves the garment's plain price of 100.
  ASSERT_EQ(MainLevelManager::Instance->ActiveRopeSystem->GetCurrentMaxRopeLevel(), -1);
  Enter();
  EXPECT_FLOAT_EQ(Knit()["sellPrice"].get<float>(), 100.0f);
}

TEST_F(KnittingStoryTest, UnusableRemoteSpeedAndOfferPeriodFallBackWithALogLine) {
  for (const char* speed : {"0", "-5"}) {
    SCOPED_TRACE(speed);
    // The log runs on over both rounds. The mark limits the search to lines written in this one,
    // so the first round cannot satisfy the second.
    const uint64_t mark = Log::NextNumber();
    // The key's odd spelling is the one the game reads; a corrected one here would not reach the
    // setting.
    StartWithRope(1000, std::string(R"({"KnitOfferaAskPeriod": 0, "KnitSpeed": )") + speed + "}");
    EXPECT_TRUE(Logged("remote config: KnitOfferaAskPeriod 0 is outside", mark));
    Enter();
    ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
    game().Advance(1.0);
    const int afterOne = Knitted();
    game().Advance(1.0);
    Run("up MenuKnitting.Touch");
    // 15 is the default speed. Taken as given, a speed of 0 or -5 would yield no usable time
    // between stitches.
    EXPECT_EQ(Knitted() - afterOne, 15);
    EXPECT_TRUE(Logged(std::string("remote config: KnitSpeed ") + speed + " is outside", mark));
    // With the default period every rope-finished call may offer more rope.
    SetRope(0);
    Hold(0.0);
    EXPECT_TRUE(Shown("popup.OnClick_Claim"));
  }
}

TEST_F(KnittingStoryTest, EachFullGarmentOffersAGrowingMultipliedSellUpToFive) {
  StartWithRope(1000);
  Enter();
  std::vector<std::string> captions;
  // 1000 rope is ample for five garments of 50 stitches. The fifth is left unsold, so that the
  // multiplied sell can be tried on it.
  for (int garment = 0; garment < 5; ++garment) {
    ASSERT_TRUE(KnitToFull()) << garment;
    captions.push_back(Label("MenuKnitting.txtSell3X"));
    // The plain sale is used here, yet the multiplier still grows: it follows the garments filled,
    // not the advertisements watched.
    if (garment < 4) Press("MenuKnitting.OnClick_Sell");
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"X2 SELL", "X3 SELL", "X4 SELL", "X5 SELL", "X5 SELL"}));
  // The saved counter stops at 5 as the caption does, so a later garment continues from the
  // highest multiplier.
  EXPECT_EQ(SaveSystem::ReadAdsSystem().sellKnit, 5);

  const float price = Knit()["sellPrice"].get<float>();
  Run("ad skipped");
  float before = Money();
  Press("MenuKnitting.OnClick_Sell3x");
  // The advertisement's outcome reaches the game after the press, so some game time has to pass
  // before the money is read.
  game().Advance(0.1);
  EXPECT_EQ(Money(), before) << "a skipped advertisement sells nothing";
  EXPECT_EQ(Knitted(), 50);
  Run("ad finished");
  Press("MenuKnitting.OnClick_Sell3x");
  game().Advance(0.1);
  EXPECT_NEAR(Money() - before, price * 5.0f, 1e-2f);
  EXPECT_EQ(Knitted(), 0);
}

TEST_F(KnittingStoryTest, MoreRopeOffersGrantGrowingAmounts) {
  // 3 rope is above the limit of one at which entering already reports rope finished, so the first
  // offer comes from knitting.
  StartWithRope(3);
  Enter();
  EXPECT_FALSE(Knit()["ropeFinished"]);
  std::vector<int> granted;
  std::vector<std::string> offered;
  for (int offer = 0; offer < 6; ++offer) {
    // Half a second is time for about seven stitches, enough to use up the 3 rope of the first
    // round and reach a pass without any. Later rounds start from 0.
    Hold(0.5);
    ASSERT_TRUE(Shown("popup.OnClick_Claim")) << offer;
    offered.push_back(Label("popup.TxtMultiplierValue"));
    const float before = Rope();
    Press("popup.OnClick_Claim");
    game().Advance(0.1);
    // The grant is measured as a difference, so rope left over would not distort it.
    granted.push_back(static_cast<int>(Rope() - before));
    EXPECT_FALSE(Shown("popup.OnClick_Claim")) << "the popup closes once the rope is granted";
    EXPECT_FALSE(Knit()["ropeFinished"]);
    // The grant would otherwise last for many stitches; taking it away makes the next hold ask at
    // once.
    SetRope(0);
  }
  // Each offer adds half of the base 500 to the one before, up to multiplier 5: 500 + 4 * 250 =
  // 1500. The sixth offer stays there.
  EXPECT_EQ(granted, (std::vector<int>{500, 750, 1000, 1250, 1500, 1500}));
  EXPECT_EQ(offered[0], "+500m");
  EXPECT_EQ(offered[4], "+1500m");
}

TEST_F(KnittingStoryTest, MoreRopeAmountsAndTheFixedMultiplierWithoutGrowth) {
  struct Case {
    int value, multiplier, expected;
  };
  // Each multiplier step above 1 adds half the value. For 333 and multiplier 2 that is 499.5, and
  // the fraction is dropped, giving 499.
  for (const Case& c : {Case{500, 1, 500}, Case{500, 2, 750}, Case{500, 3, 1000}, Case{500, 4, 1250},
                        Case{500, 5, 1500}, Case{333, 2, 499}})
    EXPECT_EQ(MenuKnitting::MoreRopeAmount(c.value, c.multiplier), c.expected)
        << c.value << " x" << c.multiplier;

  // Without growing offers the multiplied sell stays X2 and the offer brings the plain amount.
  StartWithRope(3, R"({"IsAIEnabled": false})");
  Enter();
  Hold(0.5);
  EXPECT_EQ(Label("popup.TxtMultiplierValue"), "+500m");
  // Changing the rope while the popup is open shows that the claim adds to what is held at that
  // moment: 100 + 500 = 600. That is also enough to fill the garment next.
  SetRope(100);
  Press("popup.OnClick_Claim");
  game().Advance(0.1);
  EXPECT_FLOAT_EQ(Rope(), 600.0f);
  ASSERT_TRUE(KnitToFull());
  EXPECT_EQ(Label("MenuKnitting.txtSell3X"), "X2 SELL");
}

TEST_F(KnittingStoryTest, TheOfferPeriodCountsEveryRopeFinishedCallRefreshesIncluded) {
  // Entering without rope is the first call (no popup there); the first pass of a hold the second.
  for (const auto& [period, firstPassOffer] : {std::pair{1, true}, std::pair{2, false}}) {
    SCOPED_TRACE("period " + std::to_string(period));
    StartWithRope(0, R"({"KnitOfferaAskPeriod": )" + std::to_string(period) + "}");
    Enter();
    // Kept to a tap so that one pass is made and counted. A longer hold would make further calls
    // and hide which of them brought the popup.
    Hold(0.0);
    EXPECT_EQ(Shown("popup.OnClick_Claim"), firstPassOffer);
    if (!firstPassOffer) Hold(0.0);
    EXPECT_TRUE(Shown("popup.OnClick_Claim"));
    // The first call took multiplier 1 without a popup.
    EXPECT_EQ(Label("popup.TxtMultiplierValue"), "+750m");
  }
}

TEST_F(KnittingStoryTest, ALockedGarmentUnlocksOnlyForAFinishedAdvertisement) {
  StartWithRope(1000);
  Enter();
  // Some stitches are made first, so that the check after the skipped advertisement can tell a
  // kept garment from one started over.
  Hold(0.5);
  Press("MenuKnitting.OnClick_MyDress");
  EXPECT_EQ(Knit()["unlocked"], (std::vector<int>{0}));
  UIMyDress& list = *Menu().UIMyDress;
  // Fifteen garments less the first, which is unlocked from the start.
  EXPECT_EQ(list.LockedCount(), 14);
  // Reads the list afresh on each call, so the same lambda serves before and after the unlocking.
  auto lockedIndexes = [&list] {
    std::vector<int> out;
    for (const UIMyDressElement* e : list.GetLockedItems()) out.push_back(e->DressIndex);
    return out;
  };
  // The list of locked items stops at three although 14 are locked. Once garment 3 is unlocked, 4
  // moves up to fill the place.
  EXPECT_EQ(lockedIndexes(), (std::vector<int>{1, 2, 3}));
  Run("ad skipped");
  Press("UIMyDress.UIMyDressElements[3].OnClick");
  game().Advance(0.1);
  EXPECT_EQ(Knit()["unlocked"], (std::vector<int>{0}));
  EXPECT_EQ(Knit()["item"], 0);
  EXPECT_GT(Knitted(), 0);

  Run("ad finished");
  Press("UIMyDress.UIMyDressElements[3].OnClick");
  game().Advance(0.1);
  EXPECT_EQ(Knit()["unlocked"], (std::vector<int>{0, 3}));
  EXPECT_EQ(list.LockedCount(), 13);
  EXPECT_EQ(lockedIndexes(), (std::vector<int>{1, 2, 4}));
  // Unlocking also selects: the new garment becomes the current one and the old one goes back to
  // unselected but stays unlocked.
  EXPECT_EQ(list.UIMyDressElements[3]->State, UIMyDressElement::eState::SELECTED);
  EXPECT_EQ(list.UIMyDressElements[0]->State, UIMyDressElement::eState::UNSELECTED);
  EXPECT_EQ(Knit()["item"], 3);
  EXPECT_EQ(Knitted(), 0) << "a new garment starts empty";
  EXPECT_EQ(Knit()["size"], 105);
  // The advertisement's placement name ends in the index of the garment asked for.
  EXPECT_EQ(State()["adsRequested"].back(), "RW_Knit_Model_Button_3");
  // Pressing the selected one again changes nothing; an unlocked one switches without an advertisement.
  const size_t asked = State()["adsRequested"].size();
  Press("UIMyDress.UIMyDressElements[3].OnClick");
  Press("UIMyDress.UIMyDressElements[0].OnClick");
  EXPECT_EQ(Knit()["item"], 0);
  EXPECT_EQ(State()["adsRequested"].size(), asked);
  Press("UIMyDress.OnClick_Exit");
  EXPECT_FALSE(Shown("UIMyDress.OnClick_Exit"));
}

TEST_F(KnittingStoryTest, ColourButtonsKnitTheirLevelAndLockedOnesDoNothing) {
  driver_.reset();
  WriteDataFile("InputReelSave0.json", kLevel3Map);
  BootAndStart();
  SetRope(1000);
  Enter();
  // A tap on a colour button makes one stitch of that button's level.
  Hold(0.0, "MenuKnitting.UIKnitItemColors[2]");
  EXPECT_EQ(Levels()[0], 2);
  // Above the map's highest level the button is locked.
  Hold(0.5, "MenuKnitting.UIKnitItemColors[4]");
  // Half a second on the locked button adds nothing; the one stitch is from the tap before.
  EXPECT_EQ(Knitted(), 1);
  // A colour press while already knitting neither restarts nor changes the reel.
  ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
  // Called directly because the finger is already down on the touch area, and what matters is a
  // second start during knitting.
  Knitting().StartKnitting(3);
  game().Advance(0.2);
  Run("up MenuKnitting.Touch");
  const std::vector<int> levels = Levels();
  // Stitch 1 comes with the touch, before the second start, and stitch 2 after it. Both read 0:
  // the earlier tap on colour 2 did not change the selected reel, and neither did
  // StartKnitting(3).
  EXPECT_EQ(levels[1], 0) << "a touch on no reel knits with the selected reel";
  EXPECT_EQ(levels[2], 0);
}

TEST_F(KnittingStoryTest, ATouchOnAReelSelectsItAndALockedReelIgnoresTheTouch) {
  driver_.reset();
  WriteDataFile("InputReelSave0.json", kLevel3Map);
  BootAndStart();
  SetRope(1000);
  Enter();
  const Camera* camera = Camera::Main(game().scene());
  ASSERT_NE(camera, nullptr);
  // Presses where the reel appears on the screen. Its world position is projected onto the
  // canvas's reference size, as the command's coordinates are canvas ones. The release follows at
  // once, so a usable reel makes a single stitch.
  auto touchOn = [&](int reel) {
    const Vec3 p = camera->WorldToScreenPoint(
        Knitting().KnittingReels[static_cast<size_t>(reel)]->transform().position(),
        Vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight));
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    const auto answer = Run("down MenuKnitting.Touch " + at);
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    Run("up MenuKnitting.Touch");
  };
  touchOn(3);
  EXPECT_EQ(Knitting().SelectedKnittingReel, Knitting().KnittingReels[3]);
  EXPECT_EQ(Levels()[0], 3);
  // Reel 5 is above the map's highest level of 3. The touch on it must neither knit nor take the
  // selection away from reel 3.
  touchOn(5);
  EXPECT_EQ(Knitted(), 1) << "a locked reel makes no stitch";
  EXPECT_EQ(Knitting().SelectedKnittingReel, Knitting().KnittingReels[3]);
  // The selection stays: a touch on no reel knits with it.
  Hold(0.0);
  EXPECT_EQ(Levels()[1], 3);
  EXPECT_TRUE(Knitting().KnittingReels[5]->IsLocked());
  EXPECT_FALSE(Knitting().KnittingReels[3]->IsLocked());
}

TEST_F(KnittingStoryTest, UndoTakesTheLastStitchBackWithoutGivingRopeBack) {
  StartWithRope(1000);
  Enter();
  Hold(0.5);
  const int knitted = Knitted();
  const float rope = Rope();
  Press("MenuKnitting.OnClick_Undo");
  EXPECT_EQ(Knitted(), knitted - 1);
  EXPECT_EQ(Rope(), rope);
  // The undone stitch has the index `knitted - 1`, and it reads -1 again, like one that was never
  // made.
  EXPECT_EQ(Levels()[static_cast<size_t>(knitted - 1)], -1);

  // An undo on a full garment leaves it sellable until the next stitch.
  ASSERT_TRUE(KnitToFull());
  Press("MenuKnitting.OnClick_Undo");
  EXPECT_EQ(Knitted(), 49);
  // The stored value tells whether the button can be pressed, so a count of 49 leaves the sale
  // open here.
  EXPECT_EQ(State()["buttons"]["MenuKnitting.OnClick_Sell"], true);
}

TEST_F(KnittingStoryTest, TheCameraFollowsTheModeAndTheDragTurnsThePivot) {
  StartWithRope(1000);
  CameraManager& cameras = *CameraManager::Instance;
  EXPECT_EQ(Knit()["camera"], "MAIN");
  EXPECT_TRUE(cameras.MainCamera->activeSelf());
  Enter();
  EXPECT_EQ(Knit()["camera"], "KNITTING");
  EXPECT_FALSE(cameras.MainCamera->activeSelf());
  EXPECT_TRUE(cameras.KnittingCamera->activeSelf());
  // 7 is no view of the enum. The call has to leave the current camera on and not switch to
  // nothing.
  cameras.SetCameraView(static_cast<CameraManager::eCameraView>(7));
  EXPECT_EQ(Knit()["camera"], "KNITTING");
  EXPECT_TRUE(cameras.KnittingCamera->activeSelf());

  Transform& pivot = *cameras.MCameraTouchControl->Rotator;
  const float tilt = pivot.localEulerAngles().z;
  ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
  // A frame runs after each move so that the drag is seen in two parts. The 1800 pixels between
  // them are far more than the tilt range, so the limits are really put to work.
  game().input().PointerMove(Vec2(540, 1900));
  game().Frame();
  game().input().PointerMove(Vec2(540, 100));
  game().Frame();
  Run("up MenuKnitting.Touch");
  EXPECT_NE(pivot.localEulerAngles().z, tilt);
  // The small margin covers rounding when the rotation is read back as Euler angles.
  EXPECT_GE(pivot.localEulerAngles().z, CameraTouchControl::kMinTilt - 1e-3f);
  EXPECT_LE(pivot.localEulerAngles().z, CameraTouchControl::kMaxTilt + 1e-3f);
  Leave();
  EXPECT_EQ(Knit()["camera"], "MAIN");
}

TEST_F(KnittingStoryTest, TheDragControlIsOffWhenTheConfigurationSaysSo) {
  Start(R"({"IsCameraTouchControlEnabled": false})");
  // The control is still present with the setting off, but disabled.
  EXPECT_FALSE(CameraManager::Instance->MCameraTouchControl->enabled());
}

// Puts four bytes together with the highest first, as PNG stores its numbers: 00 00 02 BC gives 2
// * 256 + 188 = 700. The cast to uint8_t keeps a byte above 127 from turning negative and filling
// the upper bits. The caller must make sure that `at + 4` lies within the string.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

TEST_F(KnittingStoryTest, SharingAFullGarmentWritesA700By700Png) {
  StartWithRope(1000);
  Enter();
  EXPECT_FALSE(Shown("MenuKnitting.OnClick_Share"));
  ASSERT_TRUE(KnitToFull());
  Press("MenuKnitting.OnClick_Share");
  game().Advance(0.1);
  const std::string png = ReadDataFile("share/Image.png");
  // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13 and
  // checksum 4. The reads at fixed places below depend on this.
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(BigEndian(png, 8), 13u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(png, 16), 700u);
  EXPECT_EQ(BigEndian(png, 20), 700u);
  // Without a renderer the picture is the map's background colour throughout.
  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the pixel offsets below
  // can count in fours.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const Color background = ColorPaletteManager::Instance->BackgroundColor();
  // The first and the last pixel stand for the whole picture; offset 0 is red and offset 2 blue.
  for (size_t at : {size_t{0}, size_t{700 * 700 - 1}}) {
    EXPECT_EQ(pixels[at * 4], static_cast<int>(std::lround(background.r * 255)));
    EXPECT_EQ(pixels[at * 4 + 2], static_cast<int>(std::lround(background.b * 255)));
  }
  // The decoded pixels belong to the test. The checks above are EXPECTs, which do not leave the
  // function, so the release is reached even when one fails.
  stbi_image_free(pixels);
  const auto& shares = game().platform().Share().Shares();
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].subject, "Lumora");
  EXPECT_EQ(shares[0].text, "Hey, check out my new knitting!");
  EXPECT_EQ(shares[0].link, game().platform().Settings().shareLink);
}

TEST_F(KnittingStoryTest, StitchesSurviveLeavingKnittingAndARestart) {
  StartWithRope(1000);
  EXPECT_EQ(Knit()["size"], 50) << "no garment and no save yet";
  Enter();
  Hold(0.5);
  Hold(0.0, "MenuKnitting.UIKnitItemColors[0]");
  const int knitted = Knitted();
  const std::vector<int> levels = Levels();
  // Guards the comparison after the restart: with hardly any stitches made, a garment started over
  // could look like a restored one.
  ASSERT_GT(knitted, 3);
  Leave();
  EXPECT_EQ(State()["mode"], "ROPE");
  Run("restart");
  game().Advance(0.1);
  // The size is known before knitting is entered, when no garment has been built yet.
  EXPECT_EQ(Knit()["size"], 50) << "from the save record";
  Enter();
  EXPECT_EQ(Knitted(), knitted);
  // The whole list is compared, including the -1 of the stitches not yet made.
  EXPECT_EQ(Levels(), levels);
}

TEST_F(KnittingStoryTest, StitchesAreKeptOnceTheFingerLiftsEvenIfTheGameIsKilledInKnitting) {
  StartWithRope(1000);
  Enter();
  Hold(0.5);
  const int knitted = Knitted();
  ASSERT_GT(knitted, 3);
  game().Advance(0.05);  // the knitting loop notices the lifted finger on its next frame
  // Unlike the restart test, this one does not leave knitting first, so the stitches must have
  // been saved when the hold ended.
  Run("kill");
  game().Advance(0.1);
  Enter();
  EXPECT_EQ(Knitted(), knitted);
  // If just one of the two were saved, the player would get stitches for nothing or lose rope
  // without a stitch.
  EXPECT_FLOAT_EQ(Rope(), 1000.0f - static_cast<float>(knitted)) << "rope and stitches agree";
}

// A count the garment cannot hold is damage: the garment starts over (an absurd count taken as a full
// garment would sell for nothing), and the file is kept aside with a line.
TEST_F(KnittingStoryTest, DamagedOrOutOfRangeSavesFallBackWithoutCrashing) {
  struct Case {
    const char* what;
    const char* save;
    int item;
    int knitted;
    bool keptAside;
  };
  // An index of 40 is clamped to 14, the last garment, and its 3 stitches are kept, so that file
  // is not treated as damaged. The other three cannot be read or hold an impossible count.
  const Case cases[] = {
      {"not JSON", "{nope", 0, 0, true},
      {"garment past the list", R"({"ItemIndex":40,"ItemKnitIndex":3,"ReelIndexes":[1,1,1]})", 14, 3, false},
      {"more stitches than the garment", R"({"ItemIndex":1,"ItemKnitIndex":999,"ReelIndexes":[]})", 1, 0,
       true},
      {"negative count and levels", R"({"ItemIndex":2,"ItemKnitIndex":-5,"ReelIndexes":[-9]})", 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t mark = Log::NextNumber();
    // Start() empties the folder, so the copy kept aside has the number 1 in each case and none is
    // left over from the case before.
    Start("", c.save);
    Enter();
    EXPECT_EQ(Knit()["item"], c.item);
    EXPECT_EQ(Knitted(), c.knitted);
    // The copy must match the bad save byte for byte. Where none is expected, the comparison has
    // to come out false.
    EXPECT_EQ(ReadDataFile("KnitSystemNew.json.damaged-1") == c.save, c.keptAside);
    if (c.keptAside) {
      EXPECT_TRUE(Logged("KnitSystemNew.json aside", mark));
    }
  }
}

}  // namespace
}  // namespace lumora
