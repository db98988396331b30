// Steady play on a map allocates nothing per fixed step or frame: this binary counts allocations.
#include <gtest/gtest.h>

#include <string>

#include "RopeFixture.h"
#include "persistence/PrefUtility.h"
#include "rope/FactoryRope.h"
#include "rope/OutputReelController.h"
#include "support/CountingAllocator.h"

namespace lumora {
namespace {

using test::RopeFixture;

class SteadyPlayAllocationTest : public RopeFixture {
 protected:
  // Frames of `seconds` of play that allocated anything.
  int AllocatingFrames(double seconds) {
    int frames = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      test::AllocationCount count;
      game().Frame();
      if (count.Stop() > 0) ++frames;
    }
    return frames;
  }
};

TEST_F(SteadyPlayAllocationTest, AnIdlingRotorAllocatesNothingPerFrame) {
  for (int map : {0, 1}) {
    Start();
    SwitchToMap(map);
    AddReels({0, 1, 2, 0});
    game().Advance(3.0);
    // Just after a payment, so the next one (and the next fill step) lies outside the window.
    ASSERT_TRUE(FramesUntil([&] { return Group().MoneyTotalRotate < 0.6f; }, 10.0));
    game().Advance(0.2);
    // The income label and the price labels refresh every 0.25 s in place; the guide polls on its beat.
    EXPECT_EQ(AllocatingFrames(2.0), 0) << "map " << map;
  }
}

// A reel that is never sold keeps growing by new rolls; the reserve made when the reels were seated
// holds them, so even the frames that start a new roll allocate nothing. Sound is off: the headless audio
// device records every play, and the taps here pay far more often than play without taps does.
TEST_F(SteadyPlayAllocationTest, ANeverSoldReelWindsNewRollsWithoutAllocating) {
  Start();
  PrefUtility::SetSoundState(false);
  AddReels({0, 1, 2, 0, 1});
  ASSERT_GT(FactoryRope::Instance->IdleRolls(), 0u);
  ASSERT_TRUE(FramesUntil(
      [&] {
        Map().OnTouchDown({0.0f, 0.0f});
        Map().OnTouchUp();
        return Output().RollCount() >= 1;
      },
      120.0));
  // Tapping pays often: let that many floating texts and pulses come about once before counting.
  FramesUntil(
      [&] {
        Map().OnTouchDown({0.0f, 0.0f});
        Map().OnTouchUp();
        return false;
      },
      3.0);

  const int rollsBefore = Output().RollCount();
  int allocatingFrames = 0;
  for (int i = 0; i < 60 * 240 && Output().RollCount() < rollsBefore + 4; ++i) {
    Map().OnTouchDown({0.0f, 0.0f});
    Map().OnTouchUp();
    test::AllocationCount count;
    game().Frame();
    if (count.Stop() > 0) ++allocatingFrames;
  }
  EXPECT_GE(Output().RollCount(), rollsBefore + 4);
  EXPECT_EQ(allocatingFrames, 0) << Output().RollCount() - rollsBefore << " new rolls";
}

// An hour of held play on a full ring, never sold: the reel winds hundreds of rolls, each from the objects
// of the rolls buried two lines down, so once warm the whole hour allocates nothing.
TEST_F(SteadyPlayAllocationTest, AnHourOfHeldPlayOnAFullRingAllocatesNothing) {
  Start(R"({"IsHoldEnable": true, "ShowPopup": false, "RateUsPopupAsTime": 1000000})");
  std::string reels;
  for (int level = 0; level < 12; ++level)
    reels += std::string(level ? "," : "") + R"({"ReelLevel":)" + std::to_string(level) + "}";
  WriteDataFile(
      "InputReelSave0.json",
      R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,"InputReels":[)" + reels + "]}]}");
  Restart();
  ASSERT_EQ(Map().RopesCount(), 12);
  Run("down MenuGame.Touch");
  // Warm once the rolls fill two lines and start to settle, the payments' texts and pulses came about, and
  // the gift box, the transaction event and the other timers of the first minutes have each run once.
  const int line = Output().MaxLineCount;
  ASSERT_TRUE(FramesUntil([&] { return Output().RollCount() > 2 * line + 1; }, 1200.0));
  game().Advance(600.0);

  const int rollsBefore = Output().RollCount();
  test::AllocationCount count;
  game().Advance(3600.0);
  const long allocations = count.Stop();
  const int wound = Output().RollCount() - rollsBefore;
  EXPECT_EQ(allocations, 0) << wound << " rolls wound";
  EXPECT_GT(wound, 4 * OutputReelController::kReservedRolls) << "the hour must outrun any reserve of objects";
  EXPECT_LE(static_cast<int>(Output().Rolls.size()), 2 * line);
}

// Payments and winding on a map whose rolls were sold once: the sold rolls and their parts, the floating
// payment texts, the pulse sequences and the money write-through are all reused, so a window that holds
// both a payment and a fill step allocates nothing.
TEST_F(SteadyPlayAllocationTest, PaymentsAndWindingAfterASaleAllocateNothingPerFrame) {
  Start();
  AddReels({0, 1, 2, 0, 1});
  // Taps keep the rotor fast, so rolls wind in seconds.
  ASSERT_TRUE(FramesUntil(
      [&] {
        Map().OnTouchDown({0.0f, 0.0f});
        Map().OnTouchUp();
        return Output().RollCount() >= 4;
      },
      240.0));
  Output().SellRolls(1.0f);
  ASSERT_EQ(Output().RollCount(), 0);
  ASSERT_GT(FactoryRope::Instance->IdleRolls(), 0u);
  // Wind a roll again from what was sold, and let the texts and pulses of a few payments come back.
  ASSERT_TRUE(FramesUntil([&] { return Output().RollCount() >= 2; }, 120.0));
  game().Advance(3.0);

  int payments = 0;
  int fillSteps = 0;
  int allocatingFrames = 0;
  for (int i = 0; i < 60 * 20 && (payments < 2 || fillSteps < 2); ++i) {
    const float turnBefore = Group().MoneyTotalRotate;
    const float windBefore = Output().RotationToRoll;
    test::AllocationCount count;
    game().Frame();
    if (count.Stop() > 0) ++allocatingFrames;
    if (Group().MoneyTotalRotate < turnBefore) ++payments;
    if (Output().RotationToRoll < windBefore) ++fillSteps;
  }
  EXPECT_GE(payments, 2);
  EXPECT_GE(fillSteps, 2);
  EXPECT_EQ(allocatingFrames, 0) << payments << " payments, " << fillSteps << " fill steps";
}

}  // namespace
}  // namespace lumora
