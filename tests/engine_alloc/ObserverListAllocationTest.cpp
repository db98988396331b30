// Raising an event happens every frame in steady play (the sell offer's fill, the held-finger question),
// so it must not reach the heap, whatever the handlers' arguments.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "support/CountingAllocator.h"

namespace lumora {
namespace {

using test::AllocationCount;

struct Hud {
  float fill = 0.0f;
  int sold = 0;
  Vec3 from{};
  bool held = false;
};

TEST(ObserverListAllocation, RaisingAllocatesNothing) {
  ObserverList<float> fill;
  ObserverList<int, Vec3> sold;
  ObserverList<bool&> asked;
  std::vector<Hud> huds(3);
  std::vector<Subscription> listening;
  for (Hud& hud : huds) {
    listening.push_back(fill.Subscribe([&hud](float f) { hud.fill = f; }));
    listening.push_back(sold.Subscribe([&hud](int n, Vec3 p) {
      hud.sold += n;
      hud.from = p;
    }));
    listening.push_back(asked.Subscribe([&hud](bool& held) { held = held || hud.held; }));
  }
  huds[1].held = true;

  AllocationCount count;
  bool anyHeld = false;
  for (int frame = 0; frame < 600; ++frame) {
    fill.Raise(static_cast<float>(frame) / 600.0f);
    sold.Raise(1, Vec3(1.0f, 2.0f, 3.0f));
    bool held = false;
    asked.Raise(held);
    anyHeld = anyHeld || held;
  }
  EXPECT_EQ(count.Stop(), 0);
  EXPECT_TRUE(anyHeld);
  EXPECT_EQ(huds[2].sold, 600);
  EXPECT_FLOAT_EQ(huds[0].fill, 599.0f / 600.0f);
}

}  // namespace
}  // namespace lumora
