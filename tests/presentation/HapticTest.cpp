/*
 * Sends pulse trains through HapticUtility and checks which presets reach the test service and how
 * long the busy flag stays up. A request plays its first pulse at once and the rest one gap apart,
 * and the flag clears after the gap that follows the last pulse. While it is up, further requests
 * are dropped unless they are forced.
 */
#include "PresentationTestSupport.h"
#include "presentation/HapticUtility.h"

namespace lumora::test {
namespace {

class HapticTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // A global that one of the tests turns off, so each test has to start by turning it on.
    GlobalVariables::IsHapticActive = true;
    utility = &scene.CreateObject("Haptics").AddComponent<HapticUtility>();
    Frames(1);
  }

  size_t Played() const { return haptics.played.size(); }
  // Frames until the busy flag clears; -1 when it is still set after `limit` frames.
  int FramesUntilIdle(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (!utility->IsHapticWorking) return i;
    }
    return -1;
  }

  HapticUtility* utility = nullptr;
};

TEST_F(HapticTest, InstanceIsTheLiveUtility) {
  EXPECT_EQ(HapticUtility::Instance, utility);
  EXPECT_FALSE(utility->IsHapticWorking);
}

TEST_F(HapticTest, ASecondRequestDuringATrainIsDroppedUnlessForced) {
  utility->Haptic(1, false, false);
  EXPECT_EQ(Played(), 1u);
  EXPECT_TRUE(utility->IsHapticWorking);
  Frames(1);
  utility->Haptic(1, false, false);
  EXPECT_EQ(Played(), 1u) << "dropped while the first pulse's gap runs";
  utility->Haptic(1, true, false);
  EXPECT_EQ(Played(), 2u) << "a forced request runs alongside";

  // Ten frames are about 0.17 s, enough for the 0.05 s gaps of both single-pulse trains.
  EXPECT_NE(FramesUntilIdle(10), -1);
  utility->Haptic(1, false, false);
  EXPECT_EQ(Played(), 3u) << "accepted again once the trains are over";
}

TEST_F(HapticTest, TrainPlaysOnePulsePerGap) {
  // 50 frames a second puts each 0.05 s gap end halfway through a frame, clear of rounding.
  constexpr double kStep = 0.02;
  utility->Haptic(3, false, true);
  EXPECT_EQ(Played(), 1u);
  // Two frames make 0.04 s, short of the gap; the third reaches 0.06 s and plays. The next gap is
  // counted from that frame, so the third pulse comes three frames later again. Counted from the
  // start of the train, it would be due at 0.10 s, already in frame 5.
  Frames(2, kStep);
  EXPECT_EQ(Played(), 1u);
  Frames(1, kStep);
  EXPECT_EQ(Played(), 2u);
  Frames(2, kStep);
  EXPECT_EQ(Played(), 2u);
  Frames(1, kStep);
  EXPECT_EQ(Played(), 3u);
  Frames(2, kStep);
  EXPECT_TRUE(utility->IsHapticWorking) << "busy through the last gap";
  Frames(1, kStep);
  EXPECT_FALSE(utility->IsHapticWorking);
  EXPECT_EQ(Played(), 3u);
  // The last argument chose the rigid preset for the whole train.
  for (HapticPreset p : haptics.played) EXPECT_EQ(p, HapticPreset::RigidImpact);
}

TEST_F(HapticTest, LightPresetUnlessRigid) {
  utility->Haptic(1, false, false);
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(haptics.played[0], HapticPreset::LightImpact);
}

TEST_F(HapticTest, ZeroPulsesPlaysNothingAndClearsTheBusyFlag) {
  utility->Haptic(0, false, false);
  EXPECT_EQ(Played(), 0u);
  EXPECT_FALSE(utility->IsHapticWorking);

  utility->Haptic(2, false, false);
  EXPECT_TRUE(utility->IsHapticWorking);
  // There is one flag for all trains: a forced request for no pulses clears it although the train
  // of two has not finished.
  utility->Haptic(0, true, false);
  EXPECT_FALSE(utility->IsHapticWorking);
  EXPECT_EQ(Played(), 1u);
}

TEST_F(HapticTest, NothingWhileVibrationIsOff) {
  GlobalVariables::IsHapticActive = false;
  // Forcing gets past the busy flag, not past the vibration setting.
  utility->Haptic(3, true, false);
  EXPECT_EQ(Played(), 0u);
  EXPECT_FALSE(utility->IsHapticWorking);
}

TEST_F(HapticTest, WithoutAServiceTheTrainStillKeepsTime) {
  // The flag follows the train's own timing and not the service, so callers see the same busy
  // period without one.
  Services::Current().haptics = nullptr;
  utility->Haptic(2, false, false);
  EXPECT_TRUE(utility->IsHapticWorking);
  EXPECT_NE(FramesUntilIdle(10), -1);
  EXPECT_EQ(Played(), 0u);
}

TEST_F(HapticTest, DisablingMidTrainFreesTheUtility) {
  utility->Haptic(5, false, false);
  // Disabling drops the four pulses still to come. The final count of 2 is the first pulse of this
  // train plus the one requested after enabling again.
  utility->SetEnabled(false);
  EXPECT_FALSE(utility->IsHapticWorking);
  utility->SetEnabled(true);
  utility->Haptic(1, false, false);
  EXPECT_EQ(Played(), 2u);
}

}  // namespace
}  // namespace lumora::test
