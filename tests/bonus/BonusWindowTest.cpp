// What a timed bonus's countdown shows, second by second, and how long it runs.
#include <gtest/gtest.h>

#include <vector>

#include "bonus/BonusWindow.h"

namespace lumora {
namespace {

TEST(BonusWindow, TheCountdownReadsOneLessAtOnceAndZeroInTheLastSecond) {
  const struct {
    int time;
    std::vector<int> shown;  // one entry per second the bonus runs
  } cases[] = {
      {3, {2, 1, 0}}, {1, {0}}, {0, {}}, {-5, {}},  // a bonus of no time ends at once
  };
  for (const auto& c : cases) {
    std::vector<int> shown;
    for (int step = 0; step < BonusWindow::Length(c.time); ++step)
      shown.push_back(BonusWindow::Shown(c.time, step));
    EXPECT_EQ(shown, c.shown) << c.time;
  }
  EXPECT_EQ(BonusWindow::Length(30), 30);
  EXPECT_EQ(BonusWindow::Shown(30, 0), 29);
}

}  // namespace
}  // namespace lumora
