// The output reel: winding rolls, their value, and selling them, on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RopeFixture.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "frame/CoinManager.h"
#include "frame/TextUtility.h"
#include "persistence/PrefUtility.h"
#include "rope/CustomResultRope.h"
#include "rope/CustomResultRopePart.h"
#include "rope/CustomRoll.h"
#include "rope/CustomRollPart.h"
#include "rope/FactoryRope.h"
#include "rope/RollValue.h"

namespace lumora {
namespace {

using test::RopeFixture;

class OutputReelTest : public RopeFixture {
 protected:
  // Turns the output reel by hand in small steps; returns the rotor angle at which each roll appeared.
  std::vector<float> Wind(float degrees, float step = 0.5f) {
    std::vector<float> rollAngles;
    for (float turned = 0.0f; turned < degrees; turned += step) {
      const int before = Output().RollCount();
      Output().Rotate(step);
      if (Output().RollCount() > before) rollAngles.push_back(turned + step);
    }
    return rollAngles;
  }
  void FillRolls(int count) {
    for (int i = 0; i < count; ++i) {
      Output().AddRoll();
      while (!Output().Rolls.back()->IsFilled()) Output().Rolls.back()->AddFill();
    }
  }
  float Money() { return CoinManager::Instance->Money; }
  float Rope() { return CoinManager::Instance->Rope; }
  std::vector<int> LevelsOf(const CustomRollPart& part) {
    std::vector<int> levels;
    for (const Material* m : part.GetMaterials()) levels.push_back(Config().MaterialToRopeLevel(m));
    return levels;
  }
};

TEST_F(OutputReelTest, RollsLineUpTenToALineAndEachLineIsLarger) {
  Start();
  HoldRotor();
  AddReels({0});
  for (int i = 0; i < 21; ++i) Output().AddRoll();
  const Vec3 origin = Output().RollRotatorParent->position();
  const float startX = Output().RollStartPointParent->localPosition().x;
  for (int i = 0; i < 21; ++i) {
    const CustomRoll& roll = *Output().Rolls[i];
    const Vec3 expected = origin + Vec3(startX - 0.15f * static_cast<float>(i % 10), 0.0f, 0.0f);
    EXPECT_NEAR(glm::length(roll.transform().position() - expected), 0.0f, 1e-4f) << "roll " << i;
    EXPECT_FLOAT_EQ(roll.transform().localScale().x, 1.0f + 0.2f * static_cast<float>(i / 10))
        << "roll " << i;
    EXPECT_EQ(roll.PreviousRoll, i % 10 == 0 ? nullptr : Output().Rolls[i - 1]) << "roll " << i;
  }
}

TEST_F(OutputReelTest, TheFirstRollComesAfterSixtyDegreesAndEachNextAfter1200) {
  Start();
  HoldRotor();
  AddReels({0, 1});
  const std::vector<float> rolls = Wind(3700.0f);
  ASSERT_EQ(rolls.size(), 4u);
  EXPECT_NEAR(rolls[0], 60.0f, 1.0f);
  // A roll is full after five fill steps of 240 degrees beyond its first part; the step grid adds half a
  // degree to each. The first roll got its first part 60 degrees in, before any fill step.
  EXPECT_NEAR(rolls[1] - rolls[0], 1200.0f - 60.0f, 3.0f);
  for (size_t i = 2; i < rolls.size(); ++i) EXPECT_NEAR(rolls[i] - rolls[i - 1], 1200.0f, 3.0f);
  EXPECT_TRUE(Output().Rolls[2]->IsFilled());
  EXPECT_EQ(Output().Rolls[3]->Parts.size(), 1u);
  EXPECT_EQ(State()["labels"]["OutputReelController.TxtCurrentMoney"],
            "$" + TextUtility::MoneyToString(Output().CalculateMoney(), "0"));
}

TEST_F(OutputReelTest, OnlyTheLastLineKeepsWinding) {
  Start();
  HoldRotor();
  AddReels({0});
  for (int i = 0; i < 12; ++i) Output().AddRoll();
  Output().Rotate(241.0f);  // one fill step
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Output().Rolls[i]->ActiveIndex, i < 2 ? 1 : 2) << "roll " << i;
  EXPECT_EQ(Output().RotationToRoll, 0.0f);
}

// A full roll of the next line covers the one under it, which then goes undrawn but keeps its value.
TEST_F(OutputReelTest, ARollUnderAFullRollOfTheNextLineIsNotDrawnUntilSold) {
  Start();
  HoldRotor();
  AddReels({0, 1});
  // Drawn: its parts are; its core shows only while the ring is open (a full ring covers it).
  const auto drawn = [](const CustomRoll& roll) {
    for (const auto& child : roll.gameObject().children())
      if (child.get() != roll.Core && !child->activeInHierarchy()) return false;
    return roll.gameObject().activeInHierarchy() && roll.Core &&
           roll.Core->activeInHierarchy() == !roll.IsFilled();
  };
  while (Output().RollCount() < 12) Output().Rotate(5.0f);
  ASSERT_TRUE(Output().Rolls[10]->IsFilled());
  ASSERT_FALSE(Output().Rolls[11]->IsFilled());
  EXPECT_TRUE(Output().Rolls[0]->IsBuried());
  EXPECT_FALSE(drawn(*Output().Rolls[0]));
  for (int i = 1; i < 12; ++i) EXPECT_TRUE(drawn(*Output().Rolls[i])) << "roll " << i;
  EXPECT_TRUE(Output().Rolls[11]->Core->activeInHierarchy());
  EXPECT_EQ(Output().Rolls[0]->Parts.size(), 6u);
  const float value = Output().CalculateMoney();
  EXPECT_GT(Output().Rolls[0]->GetPriceValue(), 0.0f);

  // Sold, its objects go back to the factory drawable, and a roll made from them shows again.
  EXPECT_NEAR(Output().SellRolls(1.0f), value, value * 1e-5f);
  Output().AddRoll();
  EXPECT_FALSE(Output().Rolls[0]->IsBuried());
  EXPECT_TRUE(drawn(*Output().Rolls[0]));
}

TEST_F(OutputReelTest, TheFirstRollWindsTheRingAndTheNextOnesCopyIt) {
  Start();
  HoldRotor();
  AddReels({0});
  FillRolls(2);
  Map().AddNewInputReel(2);
  const CustomRoll& first = *Output().Rolls[0];
  const CustomRoll& second = *Output().Rolls[1];
  auto secondHasNewRope = [&] {
    for (const CustomRollPart* p : second.Parts)
      if (p->RopeType == FactoryRope::eRope::DOUBLE) return true;
    return false;
  };
  Output().Rotate(241.0f);  // one fill step
  // The first roll replaced its oldest part with the new two-strand rope.
  EXPECT_EQ(LevelsOf(*first.Parts[0]), (std::vector<int>{0, 2}));
  EXPECT_EQ(first.Parts[0]->RopeType, FactoryRope::eRope::DOUBLE);
  // The second copies the first one's parts oldest first, so the new rope reaches it a lap later.
  int steps = 1;
  while (!secondHasNewRope() && steps < 12) {
    Output().Rotate(241.0f);
    ++steps;
  }
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(first.GetRollTypes(), std::vector<FactoryRope::eRope>(6, FactoryRope::eRope::DOUBLE));
}

TEST_F(OutputReelTest, ARopeTypeBeyondTheTemplatesUsesTheLastOne) {
  Start();
  HoldRotor();
  FactoryRope::Instance->RopeTemplates.resize(2);
  AddReels({0, 1, 2, 3});
  Output().AddRoll();
  const CustomRollPart& part = *Output().Rolls[0]->Parts[0];
  EXPECT_EQ(part.RopeType, FactoryRope::eRope::QUADRUPLE);
  EXPECT_EQ(part.MRenderer->mesh, "roll_part_2");
  // The map covers the template's own strands; the extra strands keep their order.
  EXPECT_EQ(LevelsOf(part), (std::vector<int>{0, 1, 2, 3}));
  const auto* rope = Group().OutputRope->GetComponent<CustomResultRope>();
  ASSERT_EQ(rope->Parts.size(), 5u);
  EXPECT_EQ(rope->Parts[0]->MRenderer->mesh, "rope_piece_2");
  EXPECT_NEAR(rope->Parts[4]->transform().position().y - rope->transform().position().y, 2.0f, 1e-4f);
}

TEST_F(OutputReelTest, MaterialMapsRouteStrandsAndRefuseIndexesOutsideTheRope) {
  const Material a{"a"}, b{"b"}, c{"c"};
  struct Case {
    std::vector<int> map;
    std::vector<const Material*> expected;
    bool logged;
  };
  const Case cases[] = {
      {{}, {&a, &b, &c}, false},
      {{2, 1, 0}, {&c, &b, &a}, false},
      {{1}, {&b, &b, &c}, false},
      {{0, 7, 1}, {&a, &b, &b}, true},
  };
  for (const Case& k : cases) {
    std::vector<MaterialMapElement> map;
    for (int i : k.map) map.push_back({i});
    const uint64_t mark = Log::NextNumber();
    EXPECT_EQ(FactoryRope::MapMaterials(map, {&a, &b, &c}), k.expected);
    EXPECT_EQ(Logged("material map", mark), k.logged);
  }
}

TEST_F(OutputReelTest, SellingPaysMoneyTimesTheMultiplierAndTwelveRopePerFullRoll) {
  for (int multiplier : {1, 5}) {
    Start();
    HoldRotor();
    AddReels({0});
    FillRolls(3);
    const float value = Output().CalculateMoney();
    EXPECT_FLOAT_EQ(value, 18.0f);  // 3 rolls x 6 parts x one level-0 strand
    EXPECT_EQ(State()["rollsValue"], value);
    EXPECT_EQ(State()["rolls"], 3);
    const float money = Money();
    const float rope = Rope();
    Map().SellRollsWithMultiplier(multiplier);
    EXPECT_FLOAT_EQ(Money() - money, value * static_cast<float>(multiplier));
    EXPECT_FLOAT_EQ(Rope() - rope, 36.0f);
    EXPECT_EQ(State()["rolls"], 0);
    EXPECT_EQ(State()["labels"]["OutputReelController.TxtCurrentMoney"], "$0");
    EXPECT_EQ(Output().RotationToRoll, 0.0f);
  }
}

TEST_F(OutputReelTest, ASaleIsRefusedForOneDollarOrLessAndDuringAMerge) {
  Start();
  HoldRotor();
  AddReels({0, 0});
  Map().RemoveInputReel(0);
  AddReels({0});
  Output().AddRoll();  // one part of one level-0 strand: worth exactly 1
  ASSERT_FLOAT_EQ(Output().CalculateMoney(), 1.0f);
  const float money = Money();
  Map().OnSell();
  EXPECT_EQ(Output().RollCount(), 1);

  Output().Rolls[0]->AddFill();
  AddReels({0});
  Map().MergeInputReel(nullptr);
  ASSERT_TRUE(Map().IsMerging());
  Map().OnSell();
  EXPECT_EQ(Output().RollCount(), 1);
  EXPECT_EQ(Money(), money);

  ASSERT_TRUE(FramesUntil([&] { return !Map().IsMerging(); }, 2.0));
  Map().OnSell();
  EXPECT_EQ(Output().RollCount(), 0);
  EXPECT_FLOAT_EQ(Money() - money, 2.0f);
}

TEST_F(OutputReelTest, RollsAreWorthWhatTheIncomeLevelSaysWhenSold) {
  Start();
  HoldRotor();
  AddReels({0, 1});
  FillRolls(1);
  // Six parts of a level-0 and a level-1 strand: 6 x (1 + 2.1), then x 2.05 at income level 1.
  EXPECT_NEAR(Output().CalculateMoney(), 18.6f, 1e-4f);
  PrefUtility::SetIncomeLevel(1);
  EXPECT_NEAR(Output().CalculateMoney(), 6.0f * (2.05f + 4.305f), 1e-3f);
}

// The reel keeps the sums of the rolls no fill step touches again; the totals must stay exactly the sums
// over every roll while rolls wind, the rope changes, the income level moves, and pooled rolls come back.
TEST_F(OutputReelTest, KeptTotalsAreExactlyTheSumsOverEveryRoll) {
  Start();
  HoldRotor();
  AddReels({0, 1});
  auto expectExact = [&](const char* when) {
    const int income = PrefUtility::GetIncomeLevel();
    float money = 0.0f, length = 0.0f;
    for (const CustomRoll* roll : Output().Rolls) {
      money += roll->GetPriceValue(income);
      length += roll->FillPropotion();
    }
    EXPECT_EQ(Output().CalculateMoney(), money) << when;
    EXPECT_EQ(Output().CalculateLength(), length) << when;
  };
  FillRolls(22);
  expectExact("full lines");
  for (int step = 0; step < 30; ++step) {
    Output().Rotate(241.0f);
    if (step == 10) AddReels({2});
    if (step == 20) PrefUtility::SetIncomeLevel(2);
    expectExact("while winding");
  }
  ASSERT_GT(Output().RollCount(), 2 * Output().MaxLineCount);
  Output().SellRolls(1.0f);
  expectExact("after the sale");
  FillRolls(22);
  Output().Rotate(241.0f);
  expectExact("wound again from the pool");
}

// Rolls two lines down the reel leave the scene and are kept as records: the reel still counts, values,
// saves and places them exactly as it did while they were objects.
TEST_F(OutputReelTest, RollsTwoLinesDownAreKeptAsRecordsThatAnswerAsTheRollsDid) {
  Start();
  HoldRotor();
  AddReels({0, 1});
  const int line = Output().MaxLineCount;
  std::vector<DataRoll> before = Output().ToSaveRecord();
  for (int step = 0; Output().RollCount() < 4 * line + 5; ++step) {
    ASSERT_LT(step, 2000);
    if (Output().RollCount() == line + 3 && Reels().size() == 2) AddReels({2});
    if (Output().RollCount() == 2 * line + 4) PrefUtility::SetIncomeLevel(1);
    Output().Rotate(241.0f);
    ASSERT_LE(static_cast<int>(Output().Rolls.size()), 2 * line);
    // A roll that no fill step reaches any more is saved the same from then on, record or object.
    const std::vector<DataRoll> now = Output().ToSaveRecord();
    ASSERT_EQ(static_cast<int>(now.size()), Output().RollCount());
    for (int i = 0; i + line < static_cast<int>(before.size()); ++i)
      ASSERT_EQ(now[i], before[i]) << "roll " << i;
    before = now;
  }
  ASSERT_GT(Output().Settled().size(), static_cast<size_t>(line));

  // Worth the sum of the saved strands' gains, roll by roll in winding order, to the last bit.
  const int income = PrefUtility::GetIncomeLevel();
  float money = 0.0f, length = 0.0f;
  for (const DataRoll& roll : before) {
    float value = 0.0f;
    for (const DataRollPart& part : roll.Parts)
      value += RollValue::Part(Config().RollGainCurve(), part.RopeLevels, income);
    money += value;
    length += static_cast<float>(roll.Parts.size()) / CustomRoll::kPartCount;
  }
  EXPECT_EQ(Output().CalculateMoney(), money);
  EXPECT_EQ(Output().CalculateLength(), length);

  // Still where they were wound along the spool.
  const Vec3 origin = Output().RollRotatorParent->position();
  const float startX = Output().RollStartPointParent->localPosition().x;
  Vec3 sum(0.0f);
  for (int i = 0; i < Output().RollCount(); ++i)
    sum += origin + Vec3(startX - 0.15f * static_cast<float>(i % line), 0.0f, 0.0f);
  const Vec3 middle = sum / static_cast<float>(Output().RollCount());
  EXPECT_NEAR(glm::length(Output().GetRollsMiddleWorldPoint() - middle), 0.0f, 1e-3f);

  // Saved and loaded again: the same rolls, the same worth, and again only two lines in the scene.
  Map().Save();
  Restart();
  Map().IsEnabled = false;
  EXPECT_EQ(Output().ToSaveRecord(), before);
  EXPECT_EQ(Output().CalculateMoney(), money);
  EXPECT_LE(static_cast<int>(Output().Rolls.size()), 2 * line);

  // Sold: the records go with the rolls, and the rope paid counts every roll.
  const float rope = Rope();
  Output().SellRolls(1.0f);
  EXPECT_EQ(Output().RollCount(), 0);
  EXPECT_TRUE(Output().Settled().empty());
  EXPECT_FLOAT_EQ(Rope() - rope, length * Config().LengthMultiplierGainPerRoll);
}

// Idle rolls and parts for the rope wound now are made at the moments that are not steady play: the map
// load, a change of reels, a sale. A reserve that is full makes nothing more.
TEST_F(OutputReelTest, TheReserveIsToppedUpAtLoadReelChangeAndSaleOnly) {
  constexpr size_t kRolls = OutputReelController::kReservedRolls;
  constexpr size_t kParts = kRolls * CustomRoll::kPartCount;
  const auto current = [&] { return static_cast<FactoryRope::eRope>(Map().CurrentRopeType()); };
  Start();
  AddReels({0});
  FactoryRope& factory = *FactoryRope::Instance;
  EXPECT_GE(factory.IdleRolls(), kRolls);
  EXPECT_GE(factory.IdleRollParts(current()), kParts);
  EXPECT_EQ(Output().ReserveGrowth(), 0u);

  const FactoryRope::eRope oneStrand = current();
  AddReels({1});
  EXPECT_GE(factory.IdleRollParts(current()), kParts) << "after a reel changed the rope";
  // Buying and merging step the ring between neighbouring ropes: the one just left keeps its reserve.
  EXPECT_GE(factory.IdleRollParts(oneStrand), kParts) << "the rope one strand away";

  FillRolls(3);
  EXPECT_EQ(factory.IdleRolls(), kRolls - 3);
  Output().SellRolls(1.0f);
  EXPECT_GE(factory.IdleRolls(), kRolls);
  EXPECT_GE(factory.IdleRollParts(current()), kParts);
  EXPECT_EQ(Output().ReserveGrowth(), 0u);

  Restart();
  EXPECT_GE(FactoryRope::Instance->IdleRolls(), kRolls) << "after loading the saved reels";
  EXPECT_GE(FactoryRope::Instance->IdleRollParts(current()), kParts);
}

// Past the reserve the reel still grows: new rolls are made then.
TEST_F(OutputReelTest, AReelThatOutgrowsItsReserveKeepsWinding) {
  Start();
  AddReels({0});
  const size_t idle = FactoryRope::Instance->IdleRolls();
  FillRolls(static_cast<int>(idle) + 3);
  EXPECT_EQ(Output().RollCount(), static_cast<int>(idle) + 3);
  EXPECT_EQ(FactoryRope::Instance->IdleRolls(), 0u);
  for (const CustomRoll* roll : Output().Rolls) EXPECT_TRUE(roll->IsFilled());
}

}  // namespace
}  // namespace lumora
