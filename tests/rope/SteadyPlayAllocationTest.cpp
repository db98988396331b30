// Steady play on a map allocates nothing per fixed step or frame: this binary counts allocations.
#include <gtest/gtest.h>

#include "RopeFixture.h"
#include "support/CountingAllocator.h"

namespace lumora {
namespace {

using testing::RopeFixture;

class SteadyPlayAllocationTest : public RopeFixture {
 protected:
  // Frames of `seconds` of play that allocated anything.
  int AllocatingFrames(double seconds) {
    int frames = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      testing::AllocationCount count;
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

}  // namespace
}  // namespace lumora
