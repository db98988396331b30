// Configuration defaults, remote overrides, the price and gain formulas and rope-level lookups.
#include <gtest/gtest.h>

#include "content/RopeMaterials.h"
#include "engine/Scene.h"
#include "engine/services/Services.h"
#include "frame/GameConfigManager.h"
#include "platform/headless/JsonRemoteConfig.h"

namespace lumora {
namespace {

// Runs the configuration manager in a bare scene, without booting the game, so each test chooses
// its remote values as a JSON text.
class EconomyTest : public ::testing::Test {
 protected:
  // The remote source goes into Services before Initialize, which takes its overrides from there;
  // set afterwards, the JSON would have no effect on the fields. The returned reference belongs to
  // an object in scene_, so it is good only as long as the fixture.
  GameConfigManager& Make(std::string_view remoteJson = "{}") {
    remote_ = std::make_unique<JsonRemoteConfig>(remoteJson);
    Services::Current().remoteConfig = remote_.get();
    auto& config = scene_.CreateObject("Config").AddComponent<GameConfigManager>();
    config.RopeReelMaterials = RopeMaterials::Levels();
    config.SpecialRopeReelMaterial = RopeMaterials::Special();
    config.Initialize();
    return config;
  }
  // Services outlives the fixture, while remote_ dies with it. Without this reset the next test
  // would find a pointer to a destroyed object.
  void TearDown() override { Services::Current().remoteConfig = nullptr; }

  Scene scene_;
  std::unique_ptr<JsonRemoteConfig> remote_;
};

TEST_F(EconomyTest, DefaultsHoldWithoutRemoteValues) {
  const GameConfigManager& c = Make();
  EXPECT_FALSE(c.IsHoldEnable);
  EXPECT_EQ(c.RankingEnableLevel, 6);
  EXPECT_EQ(c.MinSlotCount, 6);
  EXPECT_FLOAT_EQ(c.SlotButtonTimer, 30);
  EXPECT_FLOAT_EQ(c.NewMapRopeLimit, 5000);
  EXPECT_TRUE(c.IsKnitEnabled);
  ASSERT_EQ(c.KnitItemPrices.size(), 15u);
  for (int p : c.KnitItemPrices) EXPECT_EQ(p, 100);
  EXPECT_FLOAT_EQ(c.DefaultRotatingSpeed, 175);
  EXPECT_FLOAT_EQ(c.IdleRotatingSpeedMultiplier, 0.15f);
  EXPECT_EQ(c.PopupOrder, "0,1,2,3,4,5");
  EXPECT_FLOAT_EQ(c.PopUpTimeFirst, 90);
  EXPECT_FLOAT_EQ(c.PopupPeriod, 60);
  EXPECT_EQ(c.CountToMerge, 2);
  EXPECT_EQ(c.GiftBoxTimer, 300);
  EXPECT_FLOAT_EQ(c.ExponentialIncomePrice, 2.5f);
  EXPECT_EQ(c.FreeAddRopeDisableTimeAfterUse, 30);
}

// A JSON integer such as 45 is accepted for a float field, but 3.5 is not accepted for an integer
// one. Keys that the JSON leaves out keep their defaults.
TEST_F(EconomyTest, RemoteValuesOverrideAndIntegersFillFloatFields) {
  const GameConfigManager& c = Make(R"({"KnitItemPrice3": 250, "PopUpTimeFirst": 45, "PopupOrder": "3,2,1",
                                        "ExponentialIncomePrice": 3.0, "IsHoldEnable": true,
                                        "CountToMerge": 3.5})");
  EXPECT_EQ(c.GetKnitItemPrices(3), 250);
  // With 15 prices the last index is 14, so 15 and -1 both lie outside the list and give the
  // default price of 100.
  EXPECT_EQ(c.GetKnitItemPrices(15), 100);
  EXPECT_EQ(c.GetKnitItemPrices(-1), 100);
  EXPECT_FLOAT_EQ(c.PopUpTimeFirst, 45);
  EXPECT_EQ(c.PopupOrder, "3,2,1");
  // Only the exponent is overridden. Level 1 costs increment * 1 + base * exponent, here 750 + 100
  // * 3 = 1050.
  EXPECT_FLOAT_EQ(c.GetIncomePrice(1), 750 + 3 * 100);
  EXPECT_TRUE(c.IsHoldEnable);
  EXPECT_EQ(c.CountToMerge, 2) << "a fraction is not an integer: the default stays";
}

// A price is increment * level + base * exponent^level: income at level 2 is 750 * 2 + 100 * 2.5^2
// = 2125. A gain is the same curve over the rope level, times 1 + multiplier * income level: the
// roll gain at (1, 1) is 2.1 * 2.05 = 4.305.
TEST_F(EconomyTest, PricesAndGainsFollowTheFormula) {
  const GameConfigManager& c = Make();
  struct Case {
    float actual, expected;
  } cases[] = {
      {c.GetAddRopePrice(0), 10},
      {c.GetAddRopePrice(1), 20.1f},
      {c.GetAddRopePrice(2), 30.201f},
      {c.GetAddRopePrice(10), 111.0462f},
      {c.GetMergePrice(0), 50},
      {c.GetMergePrice(1), 152},
      {c.GetMergePrice(2), 254.08f},
      {c.GetIncomePrice(0), 100},
      {c.GetIncomePrice(1), 1000},
      {c.GetIncomePrice(2), 2125},
      {c.GetIncomePrice(5), 13515.625f},
      {c.GetMoneyPointSingleRopeGain(0, 0), 1},
      {c.GetMoneyPointSingleRopeGain(0, 1), 2},
      {c.GetMoneyPointSingleRopeGain(1, 0), 2.1f},
      {c.GetMoneyPointSingleRopeGain(2, 1), 6.42f},
      {c.GetRollSingleRopeGain(1, 1), 4.305f},
  };
  // The tolerance is a thousandth of the expected value, but never below 0.001, so small gains are
  // not held to a tighter bound than a float sum can meet.
  for (const Case& k : cases) EXPECT_NEAR(k.actual, k.expected, 1e-3f * std::max(1.0f, k.expected));
}

// Levels count from zero and wrap at n, the number of ordinary materials: n gives element 0 and -1
// gives n - 1. Level n + 1 is the exception, as it means the special rope instead of wrapping to
// 1.
TEST_F(EconomyTest, RopeLevelsWrapAndTheSpecialRopeHasItsOwnLevel) {
  const GameConfigManager& c = Make();
  const int n = c.RopeReelMaterialsCount();
  ASSERT_GE(n, 3);
  EXPECT_EQ(c.SpecialRopeLevel(), n + 1);
  EXPECT_EQ(c.GetRopeReelLevelElement(n).RopeMaterial, c.RopeReelMaterials[0].RopeMaterial);
  EXPECT_EQ(c.GetRopeReelLevelElement(n + 1).RopeMaterial, c.SpecialRopeReelMaterial.RopeMaterial);
  EXPECT_EQ(c.GetRopeReelLevelElement(n + 2).RopeMaterial, c.RopeReelMaterials[2].RopeMaterial);
  EXPECT_EQ(c.GetRopeReelLevelElement(n + 3).RopeMaterial, c.RopeReelMaterials[3].RopeMaterial);
  EXPECT_EQ(c.GetRopeReelLevelElement(-1).RopeMaterial, c.RopeReelMaterials[n - 1].RopeMaterial);
  // The reverse lookup gives the plain index for a listed material and n + 1 for the special one.
  // A material that is no rope level gives -1, so callers must check before they use the result as
  // a level.
  EXPECT_EQ(c.MaterialToRopeLevel(c.RopeReelMaterials[2].RopeMaterial), 2);
  EXPECT_EQ(c.MaterialToRopeLevel(c.SpecialRopeReelMaterial.RopeMaterial), n + 1);
  EXPECT_EQ(c.MaterialToRopeLevel(RopeMaterials::DefaultKnitting()), -1);
}

}  // namespace
}  // namespace lumora
