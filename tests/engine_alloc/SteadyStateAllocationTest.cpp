// Steady play must not allocate: this binary replaces the global allocator with one that counts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/CountingAllocator.h"

namespace lumora {
namespace {

using test::AllocationCount;

class Spinner final : public Component {
 public:
  explicit Spinner(float speed) : speed_(speed) {}
  void Update() override {
    angle = std::fmod(angle + speed_ * Time::deltaTime(), 360.0f);
    ++updates;
  }
  float angle = 0.0f;
  int updates = 0;

 private:
  float speed_;
};

class Body final : public Component {
 public:
  void FixedUpdate() override { velocity += -9.81f * Time::deltaTime(); }
  float velocity = 0.0f;
};

struct Counters {
  long waits = 0, frames = 0, conditions = 0, ends = 0, beats = 0, systems = 0;
};

Sequence Pulse(double period, long& n) {
  for (;;) {
    co_await WaitSeconds(period);
    ++n;
  }
}

Sequence Spin(long& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

Sequence Watch(const long& frames, long& n) {
  for (;;) {
    co_await WaitUntil([&frames] { return frames % 7 == 0; });
    ++n;
    co_await NextFrame();
  }
}

Sequence Late(long& n) {
  for (;;) {
    co_await EndOfFrame();
    ++n;
  }
}

TEST(SteadyStateAllocation, TheCounterSeesAllocations) {
  AllocationCount count;
  auto* p = new int(3);
  delete p;
  EXPECT_EQ(count.Stop(), 1);
}

TEST(SteadyStateAllocation, AThousandComponentsAndSequencesAllocateNothingPerFrame) {
  Log::SetEchoToStderr(false);
  Scene scene;
  Counters c;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = scene.CreateObject("spinner");
    spinners.push_back(&o.AddComponent<Spinner>(10.0f + i));
    if (i % 50 == 0) o.AddComponent<Body>();
  }
  for (int i = 0; i < 1000; ++i) {
    Spinner& owner = *spinners[i];
    switch (i % 10) {
      case 0:
        owner.StartSequence(Watch(c.frames, c.conditions));
        break;
      case 1:
        owner.StartSequence(Late(c.ends));
        break;
      case 2:
      case 3:
      case 4:
      case 5:
        owner.StartSequence(Pulse(0.05 + 0.01 * (i % 37), c.waits));
        break;
      default:
        owner.StartSequence(Spin(c.frames));
    }
  }
  spinners[0]->ScheduleRepeating("Beat", 0.1, 0.25, [&c] { ++c.beats; });
  spinners[1]->ScheduleRepeating("Autosave", 0.0, 1.0, [&c] { ++c.beats; });
  spinners[2]->Schedule("Later", 1e6, [&c] { ++c.beats; });
  scene.AddFrameSystem([&c] { ++c.systems; });
  scene.Destroy(scene.CreateObject("debris"), 1e6);

  for (int i = 0; i < 120; ++i) scene.Tick(1.0 / 60.0);
  const Counters before = c;
  const int updatesBefore = spinners[999]->updates;

  AllocationCount count;
  for (int i = 0; i < 1000; ++i) scene.Tick(1.0 / 60.0);
  EXPECT_EQ(count.Stop(), 0);

  // The frames did the work they were meant to.
  EXPECT_EQ(spinners[999]->updates - updatesBefore, 1000);
  EXPECT_EQ(c.frames - before.frames, 400 * 1000);
  EXPECT_EQ(c.ends - before.ends, 100 * 1000);
  EXPECT_GT(c.waits - before.waits, 400 * 30);
  EXPECT_GT(c.conditions - before.conditions, 100 * 60);
  EXPECT_GT(c.beats - before.beats, 60);
  EXPECT_EQ(c.systems - before.systems, 1000);
  EXPECT_EQ(scene.SequenceCount(), 1000u);
}

}  // namespace
}  // namespace lumora
