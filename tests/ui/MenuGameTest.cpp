// The rope map's HUD through the whole game: upgrade button states and their advertisement offers, the
// map buttons, selling, the side buttons, the touch area and the settings panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "HudTestKit.h"
#include "bonus/BonusManager.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalVariables.h"
#include "knitting/KnittingSystem.h"
#include "persistence/SaveSystem.h"
#include "presentation/ObjectFlow.h"
#include "rope/InputReelGroup.h"
#include "rope/MoneyPoint.h"
#include "support/StandInRenderer.h"

namespace lumora {
namespace {

using S = UIUpgradeItem::eStatus;

// Plays the rope map's HUD in a headless game and checks what the player would see and touch. A
// test boots its own game, sets money, reels or stored levels, and refreshes the menu so that the
// buttons work out their state again. It then acts through text commands (Run) or direct calls on
// the menu, lets game time pass with "advance", and reads the outcome from the JSON snapshot
// (State) or from the live objects. Order matters: remote values have to be written before a boot
// or restart, and a level stored through PrefUtility shows on the HUD after the next refresh.
class MenuGameTest : public test::HudFixture {};

// The slots are filled before the money arrives, so the button could afford its price and still
// has to report MAX: a full rotor outranks the price.
TEST_F(MenuGameTest, AddButtonShowsMaxWithEverySlotTakenEvenWhenRich) {
  BootAndStart();
  FillSlots();
  SetMoney(1e6f);
  EXPECT_EQ(Upgrade(0).Status, S::MAX);
  // A later refresh keeps the label at MAX although it passes a price again.
  Menu().RefreshUpgrades();
  auto s = State();
  EXPECT_EQ(s["upgrades"][0]["status"], "MAX");
  EXPECT_EQ(s["labels"]["MenuGame.UpgradeButtons[0].TxtPrice"], "MAX");
  // The press below is accepted with "ok" even though it buys nothing, so the proof lies in money,
  // add level and reel count staying as they were.
  const int addLevel = s["addLevel"];
  const int reels = Map().RopesCount();
  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["ok"], true);
  Run("advance 0.5");
  s = State();
  EXPECT_EQ(s["money"], 1e6f);
  EXPECT_EQ(s["addLevel"], addLevel);
  EXPECT_EQ(Map().RopesCount(), reels);
  // Freeing a slot brings the price back.
  Map().RemoveInputReel(0);
  // RemoveInputReel changes the map alone; unlike SetMoney and AddReels it brings no refresh of
  // the menu, so the test asks for one.
  Menu().RefreshUpgrades();
  EXPECT_EQ(Upgrade(0).Status, S::READY);
  EXPECT_EQ(State()["labels"]["MenuGame.UpgradeButtons[0].TxtPrice"], "$10");
}

TEST_F(MenuGameTest, BelowTheFreeUseLevelTheButtonIsPlainlyLockedThenTheBadgeComesThreeSecondsLater) {
  BootAndStart();
  SetMoney(0);
  EXPECT_EQ(Upgrade(0).Status, S::LOCKED);
  // Five seconds is longer than the three-second badge wait, which shows that a plain LOCKED
  // button is not counting towards a badge at all.
  Run("advance 5");
  EXPECT_FALSE(Upgrade(0).IsAdBadgeShown());

  // Money is still 0, so the add level alone turns LOCKED into LOCKED_AD_ENABLED; the badge stays
  // hidden at first because the wait starts with this change of status.
  PrefUtility::SetAddLevel(GameConfigManager::Instance->FreeAddRopeEnablingLevel);
  Menu().RefreshUpgrades();
  EXPECT_EQ(State()["upgrades"][0]["status"], "LOCKED_AD_ENABLED");
  EXPECT_EQ(State()["upgrades"][0]["adBadge"], false);
  Run("advance 2");
  // A refresh that keeps the status does not restart the wait.
  Menu().RefreshUpgrades();
  // 2 + 0.9 = 2.9 seconds leaves the badge hidden, and 0.2 more makes 3.1 and shows it. Had the
  // refresh in between restarted the wait, just 1.1 seconds would have passed by then.
  Run("advance 0.9");
  EXPECT_FALSE(Upgrade(0).IsAdBadgeShown());
  Run("advance 0.2");
  EXPECT_TRUE(Upgrade(0).IsAdBadgeShown());
  EXPECT_EQ(State()["upgrades"][0]["adBadge"], true);
  // Money enough again: the badge goes at once.
  SetMoney(1000);
  EXPECT_EQ(Upgrade(0).Status, S::READY);
  EXPECT_FALSE(Upgrade(0).IsAdBadgeShown());
}

TEST_F(MenuGameTest, AdMultipliersGrowEveryOfferPeriodUpToTheirLimits) {
  // A period of one second lets the multipliers reach their limits within a short run.
  BootWith(R"({"UpgradeOfferPeriod": 1})");
  AddReels({0, 0});
  PrefUtility::SetAddLevel(GameConfigManager::Instance->FreeAddRopeEnablingLevel);
  PrefUtility::SetMergeLevel(GameConfigManager::Instance->FreeMergeRopesEnablingLevel);
  PrefUtility::SetIncomeLevel(GameConfigManager::Instance->FreeIncomeEnablingLevel);
  // SetMoney comes last because its refresh is what makes the three buttons read the levels stored
  // above.
  SetMoney(0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Upgrade(i).Status, S::LOCKED_AD_ENABLED) << i;
  // 3.2 seconds is past the three-second badge wait but less than one full offer period beyond it,
  // so the badges show while the multipliers are still 1.
  Run("advance 3.2");
  auto s = State();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s["upgrades"][i]["adBadge"], true) << i;
    EXPECT_EQ(s["upgrades"][i]["multiplier"], 1) << i;
  }
  // A multiplier of 1 has no caption; the "X" label joins the snapshot once the offer is bigger
  // than one.
  EXPECT_FALSE(s["labels"].contains("MenuGame.UpgradeButtons[0].txtXAds"));
  Run("advance 10");
  s = State();
  // Limits in button order: add 3, merge 2, income 3. Ten periods are far more than the two steps
  // needed from 1 to 3, so the values have to stop at the limit.
  const int limits[] = {3, 2, 3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s["upgrades"][i]["multiplier"], limits[i]) << i;
  EXPECT_EQ(s["labels"]["MenuGame.UpgradeButtons[1].txtXAds"], "X2");
  EXPECT_EQ(s["labels"]["MenuGame.UpgradeButtons[2].txtXAds"], "X3");
  EXPECT_EQ(SaveSystem::ReadAdsSystem().upgrade, (std::vector<int>{3, 2, 3}));

  // A record damaged past the limits still offers no more than the limit.
  DataAdsSystem record = SaveSystem::ReadAdsSystem();
  record.upgrade = {9, 9, 9};
  SaveSystem::SaveAdsSystem(record);
  // 1.1 seconds covers one more offer period, so the buttons pass through an update with the
  // stored 9s in place and still have to show 3, 2 and 3.
  Run("advance 1.1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Upgrade(i).multiplier, limits[i]) << i;
}

TEST_F(MenuGameTest, AnAdvertisementPressMakesTheNextOfferOneBigger) {
  BootAndStart();
  PrefUtility::SetIncomeLevel(GameConfigManager::Instance->FreeIncomeEnablingLevel);
  SetMoney(0);
  // Just past the three-second wait: the badge is up, and with the badge shown a press asks for an
  // advertisement instead of money.
  Run("advance 3.1");
  ASSERT_TRUE(Upgrade(2).IsAdBadgeShown());
  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[2].OnClick")["ok"], true);
  EXPECT_EQ(State()["adsRequested"].back(), "RW_Upgrade_Income");
  // The multiplier goes from 1 to 2, and is saved, right at the press, before any game time passes
  // for the grant. It belongs to the next offer; the advertisement just asked for still gives one
  // upgrade.
  EXPECT_EQ(Upgrade(2).multiplier, 2);
  EXPECT_EQ(SaveSystem::ReadAdsSystem().upgrade[2], 2);
  Run("advance 0.5");
  // The advertisement granted one upgrade; the free window now locks the button plainly.
  EXPECT_EQ(State()["incomeLevel"], 2);
  EXPECT_EQ(Upgrade(2).Status, S::LOCKED);
}

TEST_F(MenuGameTest, SoldRollsFlyMoneyAndRopeIcons) {
  struct Case {
    bool knitting;
    int rolls, money, rope;
  };
  // Columns are knitting, rolls sold, money icons and rope icons. Zero rolls still fly 5 money
  // icons, 1 roll flies 6 and 7 rolls fly 30. Rope icons run 5, 5 and 20 for the same rolls, and
  // there are none with knitting off.
  const Case cases[] = {
      {true, 0, 5, 5}, {true, 7, 30, 20}, {true, 1, 6, 5}, {false, 7, 30, 0}, {false, 0, 5, 0}};
  BootAndStart();
  for (const Case& c : cases) {
    WriteDataFile("remote_config.json",
                  c.knitting ? R"({"IsKnitEnabled": true})" : R"({"IsKnitEnabled": false})");
    // Remote values are taken in at boot, so the case's file is written first and the game
    // restarted after it.
    Run("restart");
    Run("advance 0.2");
    test::DrawnScope drawn;
    const Vec3 at(500, 900, 0);
    Menu().SellBtnFlow(c.rolls, at);
    EXPECT_EQ(Menu().SellMoneyFlow->flowObjects.size(), static_cast<size_t>(c.money)) << c.rolls;
    EXPECT_EQ(Menu().SellRopeFlow->flowObjects.size(), static_cast<size_t>(c.rope)) << c.rolls;
    // With knitting on, the two streams start apart: 0.04 of 1920 is 76.8, so money starts at y
    // 976.8 and rope at 823.2. With knitting off there is no rope stream to keep clear of, and
    // money starts at 900 itself.
    const float shift = c.knitting ? 0.04f * 1920.0f : 0.0f;
    EXPECT_FLOAT_EQ(Menu().SellMoneyFlow->transform().position().y, 900 + shift);
    if (c.knitting) {
      EXPECT_FLOAT_EQ(Menu().SellRopeFlow->transform().position().y, 900 - shift);
    }
  }
}

TEST_F(MenuGameTest, NextMapProgressAndItsCover) {
  BootWith(R"({"IsNewMapEnable": true})");
  auto s = State();
  EXPECT_FALSE(s["buttons"].contains("MenuGame.OnClick_NextMap"));  // below the show level
  PrefUtility::SetAddLevel(GameConfigManager::Instance->NewMapButtonShowLevel);
  // 2500 rope shows as "%50.0", so the limit in force is 5000. The add level is raised first
  // because the button stays hidden below its show level, whatever the rope.
  CoinManager::Instance->AddRope(2500);
  Menu().RefreshUpgrades();
  s = State();
  EXPECT_EQ(s["labels"]["MenuGame.TxtNewMapFill"], "%50.0");
  EXPECT_FALSE(s["buttons"].contains("MenuGame.OnClick_PreviousMap"));
  const uint64_t mark = NextEvent();
  // The load count is kept besides the map number, because reloading the same map would leave the
  // number at 0 and go unnoticed.
  const uint64_t loads = game().scene().LoadCount();
  ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
  Run("advance 0.5");
  EXPECT_EQ(State()["map"], 0);
  EXPECT_EQ(game().scene().LoadCount(), loads);
  EXPECT_FALSE(Contains(EventNames(mark), "Click_Next_Map"));

  // The total is now exactly 5000: reaching the limit is enough, it need not be passed.
  CoinManager::Instance->AddRope(2500);
  Menu().RefreshUpgrades();
  s = State();
  EXPECT_FALSE(s["labels"].contains("MenuGame.TxtNewMapFill"));  // the progress panel gives way
  ASSERT_EQ(Run("press MenuGame.OnClick_NextMap")["ok"], true);
  Run("advance 0.5");
  s = State();
  EXPECT_EQ(s["map"], 1);
  EXPECT_TRUE(s["buttons"].contains("MenuGame.OnClick_PreviousMap"));
  // The map chain is off in this boot, so map 1 offers the way back but no way on.
  EXPECT_FALSE(s["buttons"].contains("MenuGame.OnClick_NextMap"));
}

// Everything is set up so that each press would work in play: rope past the limit of 1, a reel on
// the rotor, a visible sell button and plenty of money. The game state is changed last, which
// leaves it as the one reason for nothing happening.
TEST_F(MenuGameTest, PressesOutsideTheGameStateDoNothing) {
  BootWith(R"({"IsNewMapEnable": true, "NewMapRopeLimit": 1})");
  PrefUtility::SetAddLevel(8);
  CoinManager::Instance->AddRope(10);
  Map().AddNewInputReel(0);
  Menu().SetBtnFlowVisibility(true, false);
  SetMoney(1e6f);
  GameManager::Instance->GameState = GameManager::eState::MENU;
  const auto before = State();
  // The buttons still take the press and answer "ok"; it is their handlers that ignore it outside
  // the game state.
  for (const char* name : {"MenuGame.UpgradeButtons[0].OnClick", "MenuGame.UpgradeButtons[2].OnClick",
                           "MenuGame.OnClick_NextMap", "MenuGame.OnClick_Sell"})
    EXPECT_EQ(Run(std::string("press ") + name)["ok"], true) << name;
  EXPECT_EQ(Run("down MenuGame.Touch")["ok"], true);
  Run("up MenuGame.Touch");
  // One frame gives a wrongly accepted press or touch the chance to show its effect before the
  // second snapshot.
  game().Frame();
  const auto after = State();
  for (const char* key : {"money", "addLevel", "incomeLevel", "map"})
    EXPECT_EQ(after[key], before[key]) << key;
  EXPECT_FALSE(Menu().IsTouchDown);
  EXPECT_EQ(Menu().LastTouchTime, 0.0);
}

TEST_F(MenuGameTest, SideButtonsFollowTheAddLevel) {
  struct Case {
    int addLevel;
    bool myRopes, knitting, ranking;
  };
  // The buttons arrive one after another: owned ropes are there at add level 3, knitting at 4 and
  // ranking at 6. The knitting arrow goes with the knitting button.
  const Case cases[] = {
      {0, false, false, false}, {3, true, false, false}, {4, true, true, false}, {6, true, true, true}};
  BootAndStart();
  for (const Case& c : cases) {
    PrefUtility::SetAddLevel(c.addLevel);
    Menu().RefreshUpgrades();
    const auto b = State()["buttons"];
    EXPECT_EQ(b.contains("MenuGame.OnClick_MyRopes"), c.myRopes) << c.addLevel;
    EXPECT_EQ(b.contains("MenuGame.OnClick_Knitting"), c.knitting) << c.addLevel;
    EXPECT_EQ(b.contains("MenuGame.OnClick_Ranking"), c.ranking) << c.addLevel;
    EXPECT_EQ(Menu().ObjKnitBtnArrow->activeSelf(), c.knitting) << c.addLevel;
  }
  // A map reached before shows the owned ropes and knitting at any level.
  PrefUtility::SetAddLevel(0);
  // The add level is back at 0, which hid these buttons in the first case, so the reached map
  // alone has to bring them up.
  PrefUtility::SetMapLevel(1);
  Menu().RefreshUpgrades();
  EXPECT_TRUE(State()["buttons"].contains("MenuGame.OnClick_MyRopes"));
  EXPECT_TRUE(State()["buttons"].contains("MenuGame.OnClick_Knitting"));
}

TEST_F(MenuGameTest, KnittingBadgeCountsGarmentsTheRopeStockPays) {
  BootAndStart();
  PrefUtility::SetAddLevel(4);
  Menu().RefreshUpgrades();
  EXPECT_FALSE(Menu().ObjBtnKnittingNotify->activeSelf());
  const int size = MainLevelManager::Instance->ActiveKnittingSystem->GetItemSize();
  // The size divides the stock below, so a size of 0 has to stop the test here.
  ASSERT_GT(size, 0);
  // The stock pays for at least three garments. With a size of 10 it is max(51, 30) = 51, and the
  // badge reads 51 / 10 = 5, since the division drops the unfinished garment; with a size of 20 it
  // is 60, and the badge reads 3.
  CoinManager::Instance->AddRope(static_cast<float>(std::max(51, 3 * size)));
  Menu().RefreshUpgrades();
  EXPECT_EQ(State()["labels"]["MenuGame.TxtBtnKnitNotify"], std::to_string(std::max(51, 3 * size) / size));
}

TEST_F(MenuGameTest, TheTouchAreaLiesBehindTheButtonsAndSpeedsTheRotor) {
  BootAndStart();
  Map().AddNewInputReel(0);
  Run("advance 1");
  // Over the add button the finger reaches the button, not the touch area.
  const Vec2 add = UIRectOf(Upgrade(0).gameObject()).Center();
  EXPECT_EQ(Run("down MenuGame.Touch " + std::to_string(add.x) + " " + std::to_string(add.y))["error"],
            "covered");
  // Taken before the finger goes down: the test asks for a rise over this value, not for a fixed
  // speed.
  const float before = State()["speedMultiplier"];
  ASSERT_EQ(Run("down MenuGame.Touch 540 1100")["ok"], true);
  EXPECT_TRUE(Menu().IsTouchDown);
  EXPECT_GT(State()["speedMultiplier"].get<float>(), before);
  EXPECT_EQ(Run("up MenuGame.Touch 540 1100")["ok"], true);
  EXPECT_FALSE(Menu().IsTouchDown);
  EXPECT_GT(Menu().LastUpTime, 0.0);
  // A touch on the play area also closes the settings.
  Menu().ObjSettings->SetActive(true);
  // The handler is called directly because the open settings cover the play area, where a pressed
  // finger would not reach it.
  Menu().OnDown_Touch({540, 300});
  EXPECT_FALSE(Menu().ObjSettings->activeSelf());
  // OnDown_Touch above has no matching release, so the pause has to end the touch itself;
  // otherwise it would still count as held when the game returns.
  Menu().OnApplicationPause();
  EXPECT_FALSE(Menu().IsTouchDown);
}

TEST_F(MenuGameTest, EveryShownHudButtonTakesAFingerAtItsCentre) {
  // Variable slots, so the add-slot button has slots left to offer.
  BootWith(R"({"IsNewMapEnable": true, "IsSlotAddEnabled": true})");
  PrefUtility::SetAddLevel(8);
  BonusManager& bonus = *BonusManager::Instance;
  // The bonus flags, and the sell and hint buttons below, are switched on together so that the HUD
  // is at its most crowded, when one button is most likely to cover another.
  bonus.IsMoney2xCanShow = bonus.IsAutoClickCanShow = bonus.IsSpeedUpCanShow = true;
  bonus.IsAddSpecialRopeCanShow = bonus.IsScaleSlotCanShow = true;
  Menu().SetBtnFlowVisibility(true, true);
  Menu().SetSell5xButtonVisibility(true);
  Menu().SetAutoClickUI(true, 1);
  Menu().SetTapToSpeedUpVisibility(true);
  Menu().RefreshUpgrades();
  std::vector<Button*> buttons;
  UIInput::CollectButtons(game().scene(), buttons);
  size_t checked = 0;
  for (Button* b : buttons) {
    // rfind from position 0 is a test for the prefix: buttons of other panels are skipped.
    if (b->driverName.rfind("MenuGame.", 0) != 0) continue;
    const Vec2 centre = UIRectOf(b->gameObject()).Center();
    // The hit test has to return this very button; another one at its centre would mean a tap goes
    // to the wrong place.
    EXPECT_EQ(game().input().HitTest(centre).button, b) << b->driverName;
    ++checked;
  }
  // Without this count the loop would also pass if it had found no HUD buttons to check.
  EXPECT_GE(checked, 10u);
  for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(Menu().GetUIBonusButton(i)->activeSelf()) << i;
  // Index 2 has no button and 9 lies outside the range; both give null, so callers have to check
  // the result.
  EXPECT_EQ(Menu().GetUIBonusButton(2), nullptr);
  EXPECT_EQ(Menu().GetUIBonusButton(9), nullptr);
}

// A tap on a bonus button starts an advertisement, so each one wears the advertisement badge; the
// multiplied ones show what they grant, the same figure their tap asks for.
TEST_F(MenuGameTest, BonusButtonsWearTheAdBadgeAndShowTheMultiplierTheyGrant) {
  // Variable slots, so the add-slot button has slots left to offer.
  BootWith(R"({"IsSlotAddEnabled": true})");
  BonusManager& bonus = *BonusManager::Instance;
  bonus.IsMoney2xCanShow = bonus.IsAutoClickCanShow = bonus.IsSpeedUpCanShow = true;
  bonus.IsAddSpecialRopeCanShow = bonus.IsScaleSlotCanShow = true;
  Map().AddNewInputReel(0);
  Menu().RefreshUpgrades();
  for (int i : {0, 1, 3, 4, 5}) {
    GameObject* button = Menu().GetUIBonusButton(i);
    // activeInHierarchy also asks that every parent is active, so a button switched on inside a
    // hidden panel does not pass.
    ASSERT_TRUE(button && button->activeInHierarchy()) << i;
    GameObject* badge = button->Find("Ads");
    ASSERT_TRUE(badge) << i;
    EXPECT_TRUE(badge->activeInHierarchy()) << i;
    EXPECT_EQ(badge->GetComponent<Image>()->sprite, "badge_ad") << i;
  }
  // This copy is made before the tap and compared with the granted multiplier after it, so a label
  // that changed on the tap could not hide a difference.
  const auto labels = State()["labels"];
  EXPECT_EQ(labels["UIBonusButtonItem[1].txtMultiplier"],
            "X" + std::to_string(BonusManager::kButtonMoneyMultiplier));
  EXPECT_EQ(labels["UIBonusButtonItem[2].txtMultiplier"],
            "X" + std::to_string(BonusManager::kButtonSpeedMultiplier));
  // The x-money button's tap grants the figure it shows.
  ASSERT_EQ(Run("press UIBonusButtonItem[1].OnClick")["ok"], true);
  Run("advance 0.1");
  ASSERT_TRUE(bonus.IsMoneyXActive);
  const std::string shown = labels["UIBonusButtonItem[1].txtMultiplier"];
  // The cast drops the decimals so that the texts can match: a multiplier of 3.0 reads "X3".
  EXPECT_EQ(shown,
            "X" + std::to_string(static_cast<int>(Map().MInputReelGroup->MoneyPoint->BonusMultiplier)));
}

// The settings dim the whole map behind them; a tap on the dimmed map closes them, and reaches nothing
// under the dim.
TEST_F(MenuGameTest, TheSettingsDimTheMapAndATapOnItClosesThem) {
  BootAndStart();
  ASSERT_EQ(Run("press MenuGame.OnClick_Settings")["ok"], true);
  const Rect dim = UIRectOf(*Menu().ObjSettings);
  // The dim may reach past the screen but not fall short of it, hence comparisons at all four
  // edges instead of an exact size.
  EXPECT_LE(dim.x, 0.0f);
  EXPECT_LE(dim.y, 0.0f);
  EXPECT_GE(dim.x + dim.width, Canvas::kReferenceWidth);
  EXPECT_GE(dim.y + dim.height, Canvas::kReferenceHeight);
  EXPECT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["error"], "covered");
  ASSERT_EQ(Run("press MenuSettings.Dim")["ok"], true);
  EXPECT_FALSE(Menu().ObjSettings->activeSelf());
}

// An offer never opens over the settings (its CLAIM would take the tap meant for their CLOSE): it comes
// once they close.
TEST_F(MenuGameTest, AnOfferWaitsUntilTheSettingsClose) {
  BootAndStart();
  ASSERT_EQ(Run("press MenuGame.OnClick_Settings")["ok"], true);
  // Two minutes gives an offer ample time to come due while the settings stand open.
  Run("advance 120");
  EXPECT_TRUE(State()["popup"].is_null()) << State()["popup"].dump();
  ASSERT_EQ(Run("press MenuSettings.OnClick_Exit")["ok"], true);
  // A few seconds are enough here because the offer was held back, not dropped; it need not wait
  // through a whole new interval.
  Run("advance 5");
  EXPECT_FALSE(State()["popup"].is_null());
}

TEST_F(MenuGameTest, SettingsOpenAndCloseThroughTheHud) {
  BootAndStart();
  const uint64_t mark = NextEvent();
  ASSERT_EQ(Run("press MenuGame.OnClick_Settings")["ok"], true);
  EXPECT_TRUE(Contains(EventNames(mark), "button_tapped"));
  // There are two ways to close: the HUD's own exit button here, and the panel's exit button after
  // the second opening. Both have to hide the same panel.
  EXPECT_EQ(Run("press MenuGame.OnClick_ExitSettings")["ok"], true);
  EXPECT_FALSE(Menu().ObjSettings->activeSelf());
  Run("press MenuGame.OnClick_Settings");
  EXPECT_EQ(Run("press MenuSettings.OnClick_Exit")["ok"], true);
  EXPECT_FALSE(Menu().ObjSettings->activeSelf());
}

TEST_F(MenuGameTest, MultipliedSellButtonShowsItsPriceAndPulsesItsCaption) {
  BootAndStart();
  Menu().SetSell5XPriceText(120);
  Menu().SetSell5xButtonText(3);
  Menu().SetSell5xButtonVisibility(true);
  // A fill beyond the full bar is cut to 1.
  Menu().SetSell5xFill(2.0f);
  EXPECT_TRUE(Menu().GetSell5xButtonVisibility());
  EXPECT_EQ(Menu().Sell5XButtonFrontFill->fillAmount, 1.0f);
  auto s = State();
  EXPECT_EQ(s["labels"]["MenuGame.Sell5XButtonText"], "X3 SELL");
  // The shown price is base times multiplier, 120 x 3 = 360. The multiplier is kept when just the
  // base changes, so 10 gives $30 below.
  EXPECT_EQ(s["labels"]["MenuGame.Sell5XButtonPrice"], "$360");
  Menu().SetSell5XPriceText(10);
  EXPECT_EQ(State()["labels"]["MenuGame.Sell5XButtonPrice"], "$30");
  Transform& caption = Menu().Sell5XButtonText->transform();
  float peak = 1.0f;
  // Thirty frames cover the pulse up to about 1.3 and back to 1. The peak is sampled once a frame
  // and may miss the exact top, hence its wider tolerance.
  for (int i = 0; i < 30; ++i) {
    game().Frame();
    peak = std::max(peak, caption.localScale().x);
  }
  EXPECT_NEAR(peak, 1.3f, 0.05f);
  EXPECT_NEAR(caption.localScale().x, 1.0f, 1e-4f);
}

TEST_F(MenuGameTest, AutoClickBadgesAndCaption) {
  // With holding enabled the caption reads "AUTO HOLD".
  BootWith(R"({"IsHoldEnable": true})");
  EXPECT_FALSE(State()["labels"].contains("MenuGame.TxtAutoClick"));
  Menu().SetAutoClickUI(true, 1);
  EXPECT_TRUE(Menu().ObjBonusAutoClick->activeSelf());
  EXPECT_FALSE(Menu().ObjBonusX5AutoClick->activeSelf());
  EXPECT_EQ(State()["labels"]["MenuGame.TxtAutoClick"], "AUTO HOLD");
  // Text is fitted into its rectangle, so a rectangle inside the screen keeps every letter on it.
  const Rect caption = UIRectOf(Menu().TxtAutoClick->gameObject());
  EXPECT_GE(caption.x, 0.0f);
  EXPECT_LE(caption.x + caption.width, Canvas::kReferenceWidth);
  // The multiplier picks the badge: 1 shows the plain one and 5 the X5 one, and showing one hides
  // the other.
  Menu().SetAutoClickUI(true, 5);
  EXPECT_FALSE(Menu().ObjBonusAutoClick->activeSelf());
  EXPECT_TRUE(Menu().ObjBonusX5AutoClick->activeSelf());
  Menu().SetAutoClickUI(false, 5);
  EXPECT_FALSE(Menu().ObjBonusX5AutoClick->activeSelf());
  Menu().SetPlayerRank(7);
  EXPECT_EQ(Menu().TxtRank->text, "#7");
}

TEST_F(MenuGameTest, SpeedUpHintAppearsAfterEightIdleSecondsAndGoesWithATouch) {
  BootAndStart();
  PrefUtility::SetIsTutorialDone(true);
  // The restart makes the game boot with the tutorial already marked as done.
  Run("restart");
  Run("advance 0.2");
  Map().AddNewInputReel(0);
  // After 5 idle seconds the hint is still away; 4 more make 9, past the eight-second wait.
  Run("advance 5");
  EXPECT_FALSE(Menu().ObjTapToSpeedUp->activeSelf());
  Run("advance 4");
  EXPECT_TRUE(Menu().ObjTapToSpeedUp->activeSelf());
  EXPECT_FALSE(Menu().ObjHoldToSpeedUp->activeSelf());
  Run("down MenuGame.Touch 540 1100");
  Run("up MenuGame.Touch 540 1100");
  Run("advance 1.1");
  EXPECT_FALSE(Menu().ObjTapToSpeedUp->activeSelf());
}

TEST_F(MenuGameTest, StateReportsSoundsAndHapticsOnce) {
  BootAndStart();
  PrefUtility::SetVibrationState(true);
  // The stored vibration setting is carried over to the global settings here, ahead of the press
  // that is to be felt.
  GlobalVariables::RefreshSettingsVar();
  // The result is dropped on purpose: reading the state empties the sound and haptic lists, so
  // what the boot left there does not mix with the press below.
  State();
  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["ok"], true);
  Run("advance 0.3");
  auto s = State();
  ASSERT_FALSE(s["sounds"].empty());
  EXPECT_EQ(s["sounds"][0]["clip"], "Pop");
  EXPECT_FLOAT_EQ(s["sounds"][0]["volume"].get<float>(), 0.4f);
  EXPECT_EQ(s["haptics"], (nlohmann::ordered_json{"LightImpact", "LightImpact"}));
  s = State();
  EXPECT_TRUE(s["sounds"].empty());
  EXPECT_TRUE(s["haptics"].empty());
  // No state is read between the restart and the check, so the list has to be empty from the boot
  // on.
  Run("restart");
  EXPECT_TRUE(State()["sounds"].empty());
}

}  // namespace
}  // namespace lumora
