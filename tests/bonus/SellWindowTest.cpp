// The multiplied-sell offer's window over elapsed time, rolls and answers.
#include <gtest/gtest.h>

#include "bonus/SellWindow.h"

namespace lumora {
namespace {

TEST(SellWindow, CountdownStepsDownOneStepAFrameAtItsTimes) {
  const struct {
    float elapsed;
    int multiplier, next;
  } cases[] = {
      {0, 5, 5},
      {3.5f, 5, 5},
      {3.6f, 5, 4},
      {7.1f, 4, 3},
      {10.6f, 3, 2},
      {14.9f, 2, 2},
      {12, 5, 2},  // a long frame jumps straight to the step its time has
                   // reached
      {8, 2, 2},   // never up again
  };
  for (const auto& c : cases)
    EXPECT_EQ(SellWindow::CountdownStep(c.elapsed, c.multiplier), c.next)
        << c.elapsed << " from " << c.multiplier;
}

TEST(SellWindow, AWindowNeedsMoreRollsThanAskedAndEndsWhenTakenOrAfterFifteenSeconds) {
  const struct {
    bool taken;
    int rolls;
    float elapsed;
    bool open;
  } cases[] = {
      {false, 3, 0, true},  {false, 3, 14.9f, true}, {false, 3, 15, false}, {true, 3, 1, false},  // taken
      {false, 2, 1, false},  // sold with the plain button: back to the asking count
  };
  for (const auto& c : cases)
    EXPECT_EQ(SellWindow::StaysOpen(c.taken, c.rolls, 2, c.elapsed), c.open)
        << c.rolls << " at " << c.elapsed;
  EXPECT_FALSE(SellWindow::MayOpen(2, 2));
  EXPECT_TRUE(SellWindow::MayOpen(3, 2));
  EXPECT_FLOAT_EQ(SellWindow::Fill(0), 1.0f);
  EXPECT_FLOAT_EQ(SellWindow::Fill(7.5f), 0.5f);
}

TEST(SellWindow, ThePlainModeOffersOneMoreEachWindowUpToFive) {
  int multiplier = SellWindow::kMinMultiplier;
  std::vector<int> offered;
  for (int window = 0; window < 5; ++window) {
    offered.push_back(multiplier);
    multiplier = SellWindow::AfterWindow(multiplier);
  }
  EXPECT_EQ(offered, (std::vector<int>{2, 3, 4, 5, 5}));
}

}  // namespace
}  // namespace lumora
