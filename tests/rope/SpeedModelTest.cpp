// The rotor's speed model, its turning, the half-turn payment and the income labels, on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RopeFixture.h"
#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frame/CoinManager.h"
#include "presentation/FX_Text.h"
#include "rope/MoneyPoint.h"
#include "rope/RotationFixer.h"
#include "ui/MenuGame.h"

namespace lumora {
namespace {

using test::RopeFixture;

class SpeedModelTest : public RopeFixture {
 protected:
  void Tap(int times) {
    for (int i = 0; i < times; ++i) Map().OnTouchDown({0.0f, 0.0f});
  }
  float Money() { return CoinManager::Instance->Money; }
  std::vector<std::string> FloatingTexts() {
    std::vector<std::string> texts;
    for (const auto& root : game().scene().roots())
      if (auto* fx = root->GetComponent<FX_Text>(); fx && fx->Txt && !root->IsBeingDestroyed())
        texts.push_back(fx->Txt->text);
    return texts;
  }
  std::string PerSecLabel() {
    auto labels = State()["labels"];
    return labels.contains("InputReelGroup.TxtPerSec") ? labels["InputReelGroup.TxtPerSec"].get<std::string>()
                                                       : "(hidden)";
  }
};

TEST_F(SpeedModelTest, TapsRaiseTheMultiplierUpToTheCapOfTheMoment) {
  Start();
  EXPECT_EQ(Map().RotateSpeedMultiplier(), 0.0f);
  Tap(1);
  EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.25f);
  struct Case {
    bool autoClick;
    int autoClickMultiplier;
    float cap;
  };
  // Without reels the multiplier holds between cases, so a lower cap also pulls a high value down.
  const Case cases[] = {
      {false, 1, 1.0f}, {true, 1, 1.0f}, {true, 2, 2.0f}, {true, 5, 2.0f}, {false, 2, 1.0f}};
  for (const Case& c : cases) {
    BonusManager::Instance->IsAutoClickActive = c.autoClick;
    BonusManager::Instance->AutoClickMultiplier = c.autoClickMultiplier;
    Tap(10);
    EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), c.cap) << c.autoClick << " x" << c.autoClickMultiplier;
  }
}

TEST_F(SpeedModelTest, AnEmptyMapNeitherTurnsNorEasesItsMultiplier) {
  Start();
  Tap(2);
  const Quat top = Group().TopRotatorParent->rotation();
  game().Advance(2.0);
  EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.5f);
  EXPECT_EQ(Group().TopRotatorParent->rotation(), top);
  EXPECT_EQ(Group().MoneyTotalRotate, 0.0f);
  EXPECT_EQ(State()["rolls"], 0);
}

TEST_F(SpeedModelTest, TheMultiplierRisesToIdleAndSlowsBackAtHalfAPerSecond) {
  Start();
  AddReels({0});
  game().Advance(0.32);
  EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.15f);
  Tap(4);
  game().Advance(1.0);
  EXPECT_NEAR(Map().RotateSpeedMultiplier(), 0.5f, 0.011f);
  game().Advance(2.0);
  EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.15f);
}

TEST_F(SpeedModelTest, TheSpeedBonusMultipliesTheTurning) {
  Start();
  AddReels({0});
  Map().ActivateBonusSpeed(2);
  Tap(4);
  EXPECT_FLOAT_EQ(Map().GetSpeed(), 350.0f);
  EXPECT_EQ(State()["speed"], 350.0f);
  EXPECT_EQ(State()["speedMultiplier"], 1.0f);

  // Idling at 0.15 the doubled rotor turns 52.5 degrees a second.
  game().Advance(3.0);
  ASSERT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.15f);
  const float before = Group().MoneyTotalRotate;
  game().Advance(1.0);
  EXPECT_NEAR(Group().MoneyTotalRotate - before, 52.5f, 1.1f);

  Map().DeactivateBonusSpeed();
  EXPECT_FLOAT_EQ(Map().GetSpeed(), 175.0f * 0.15f);
  EXPECT_EQ(Map().SpeedUpMultiplier, 2);
}

TEST_F(SpeedModelTest, TheAutoClickBonusTapsFourTimesASecond) {
  Start();
  AddReels({0});
  BonusManager::Instance->IsAutoClickActive = true;
  BonusManager::Instance->AutoClickMultiplier = 2;
  // Each automatic tap adds 0.25 and the rotor slows 0.13 by the next one (0.26 s later, on the step
  // grid): the multiplier climbs to its cap in about four seconds and stays just under it.
  game().Advance(6.0);
  EXPECT_GT(Map().RotateSpeedMultiplier(), 1.85f);
  EXPECT_LE(Map().RotateSpeedMultiplier(), 2.0f);
  BonusManager::Instance->IsAutoClickActive = false;
  game().Advance(4.0);
  EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.15f);
}

TEST_F(SpeedModelTest, AHeldScreenTapsOnlyWhenHoldingIsEnabled) {
  for (bool enabled : {false, true}) {
    Start(enabled ? R"({"IsHoldEnable": true})" : R"({"IsHoldEnable": false})");
    ASSERT_NE(MenuGame::Instance, nullptr);
    AddReels({0});
    MenuGame::Instance->IsTouchDown = true;
    game().Advance(2.0);
    if (enabled) {
      EXPECT_GT(Map().RotateSpeedMultiplier(), 0.85f);
    } else {
      EXPECT_FLOAT_EQ(Map().RotateSpeedMultiplier(), 0.15f);
    }
    MenuGame::Instance->IsTouchDown = false;
  }
}

TEST_F(SpeedModelTest, HalfATurnPaysEveryOrdinaryReelOnce) {
  struct Case {
    bool special;
    float paid;
    const char* text;
  };
  for (const Case& c : {Case{false, 1.0f, "+$1"}, Case{true, 0.0f, "+$0"}}) {
    Start();
    AddReels({c.special ? Special() : 0});
    const float money = Money();
    float lastTurn = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
          if (Group().MoneyTotalRotate > lastTurn) lastTurn = Group().MoneyTotalRotate;
          return Group().MoneyTotalRotate < lastTurn;
        },
        10.0));
    // Paid on the step that passed 180 degrees, about 6.9 s in at the idle speed; the excess is dropped.
    EXPECT_GT(lastTurn, 179.0f);
    EXPECT_LE(lastTurn, 180.0f);
    EXPECT_LT(Group().MoneyTotalRotate, 1.0f);
    EXPECT_FLOAT_EQ(Money() - money, c.paid);
    const auto texts = FloatingTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text;
  }
}

TEST_F(SpeedModelTest, TheIncomeLabelAssumesTheSteadySpeedOfTheMoment) {
  Start();
  game().Advance(0.6);
  EXPECT_EQ(PerSecLabel(), "(hidden)");
  AddReels({0});
  game().Advance(0.6);
  // 175 x 0.15 / 360 x 2 x 1 = 0.146 while idling; 175 / 360 x 2 = 0.97 above a multiplier of 0.75.
  EXPECT_EQ(PerSecLabel(), "$0.1/s");
  Tap(4);
  game().Advance(0.3);
  EXPECT_EQ(PerSecLabel(), "$1.0/s");
  game().Advance(2.0);
  EXPECT_EQ(PerSecLabel(), "$0.1/s");
}

TEST_F(SpeedModelTest, PriceLabelsShowWhileTheRotorIdles) {
  Start();
  AddReels({0, 1});
  game().Advance(0.5);
  auto labelOf = [&](int i) -> RotationFixer& { return *Group().Ropes[i]->MRotationFixer; };
  ASSERT_TRUE(labelOf(0).gameObject().activeSelf());
  EXPECT_EQ(labelOf(0).Text->text, "$1");
  EXPECT_EQ(labelOf(1).Text->text, "$2.1");
  Tap(2);
  game().Advance(0.1);
  EXPECT_FALSE(labelOf(0).gameObject().activeSelf());
  EXPECT_FALSE(labelOf(1).gameObject().activeSelf());
  // Back to idling, then a new ring while it idles: every reel of it shows its price at once.
  game().Advance(3.0);
  ASSERT_TRUE(labelOf(1).gameObject().activeSelf());
  AddReels({2});
  game().Advance(0.1);
  ASSERT_EQ(Group().Ropes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(labelOf(i).gameObject().activeSelf()) << i;
}

}  // namespace
}  // namespace lumora
