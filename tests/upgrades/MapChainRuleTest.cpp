// Which maps lead on and how much rope each asks for, with the chain off (map 0 only) and on.
#include <gtest/gtest.h>

#include "upgrades/MapChainRule.h"

namespace lumora {
namespace {

TEST(MapChainRule, OnlyMapZeroLeadsOnWithoutTheChainAndEveryMapButTheLastWithIt) {
  const MapChainRule::Terms off{false, 5000.0f, 2.0f, 5};
  const MapChainRule::Terms on{true, 5000.0f, 2.0f, 5};
  struct Case {
    int map;
    bool offLeads;
    float offLimit;
    bool onLeads;
    float onLimit;
  } cases[] = {
      {0, true, 5000.0f, true, 5000.0f},    {1, false, 5000.0f, true, 10000.0f},
      {2, false, 5000.0f, true, 20000.0f},  {3, false, 5000.0f, true, 40000.0f},
      {4, false, 5000.0f, false, 80000.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapChainRule::LeadsOn(off, c.map), c.offLeads) << c.map;
    EXPECT_EQ(MapChainRule::Limit(off, c.map), c.offLimit) << c.map;
    EXPECT_EQ(MapChainRule::LeadsOn(on, c.map), c.onLeads) << c.map;
    EXPECT_EQ(MapChainRule::Limit(on, c.map), c.onLimit) << c.map;
  }
}

TEST(MapChainRule, TheChainCountsRopeFromTheArrivalOnTheMap) {
  const MapChainRule::Terms off{false, 100.0f, 2.0f, 5};
  const MapChainRule::Terms on{true, 100.0f, 2.0f, 5};
  // 150 rope in all, 50 of it before map 1 was reached.
  EXPECT_FLOAT_EQ(MapChainRule::Progress(off, 0, 150.0f, 0.0f), 1.5f);
  EXPECT_FLOAT_EQ(MapChainRule::Progress(on, 1, 150.0f, 50.0f), 0.5f);
  // Rope stored below the arrival mark (a damaged store) is no progress, never negative.
  EXPECT_FLOAT_EQ(MapChainRule::Progress(on, 1, 10.0f, 50.0f), 0.0f);
  MapChainRule::Terms free = on;
  free.baseLimit = 0.0f;
  EXPECT_FLOAT_EQ(MapChainRule::Progress(free, 2, 0.0f, 0.0f), 1.0f);
}

}  // namespace
}  // namespace lumora
