/*
 * Checks that reloading a scene tears the old content down and builds it anew. The fixture's scene
 * runs Build on each load, which sets up a sequence, a repeating schedule and a timed destroy. The
 * tests tick frames and read the journal and counters to tell the old content from the new. A
 * reload asked for takes effect when the next tick, or the one under way, ends.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestKit.h"

namespace lumora {
namespace {

using test::Guard;
using test::Journal;
using test::Probe;

// Process-wide state the way a manager keeps it: a static flag that a reload must not reset.
class Initialiser final : public Component {
 public:
  static inline bool initialised = false;
  static inline int initialisations = 0;
  void Awake() override {
    if (initialised) return;
    initialised = true;
    ++initialisations;
  }
};

Sequence Forever(int& guards, int& resumes) {
  Guard guard(guards);
  for (;;) {
    ++resumes;
    co_await NextFrame();
  }
}

class ReloadTest : public test::EngineTest {
 protected:
  ReloadTest() {
    Initialiser::initialised = false;
    Initialiser::initialisations = 0;
  }

  // The content: a manager with a sequence and a repeating schedule, and a child.
  void Build(Scene& s) {
    // Read while the load is under way, which is already counted: the first build writes to
    // beats[1] and the rebuilt one to beats[2], so a schedule left over would show up in the old
    // slot.
    const uint64_t generation = s.LoadCount();
    GameObject& manager = s.CreateObject("Manager");
    manager.AddComponent<Initialiser>();
    auto& m = manager.AddComponent<Probe>(journal, "m");
    m.onStart = [this, &m] { m.StartSequence(Forever(guards, resumes)); };
    m.onAwake = [this, &m, generation] {
      m.ScheduleRepeating("Beat", 0.0, 0.1, [this, generation] { ++beats[generation]; });
    };
    manager.CreateChild("Child").AddComponent<Probe>(journal, "c");
    GameObject& doomed = s.CreateObject("Doomed");
    s.Destroy(doomed, 0.5);
  }

  int resumes = 0;
  int beats[8] = {};
  Scene level{"Level", [this](Scene& s) { Build(s); }};
};

TEST_F(ReloadTest, RebuildsEverythingAtTheEndOfTheFrame) {
  level.Load();
  for (int i = 0; i < 30; ++i) level.Tick(test::kFrame);
  ASSERT_EQ(resumes, 30);
  journal.Clear();

  std::shared_ptr<LoadOperation> op;
  bool stillThere = false;
  level.FindRoot("Manager")->GetComponent<Probe>()->onUpdate = [&] {
    if (!op) op = level.ReloadAsync();
    EXPECT_EQ(level.ReloadAsync(), op);  // asking again is the same load
  };
  const int frameSystem = level.AddFrameSystem([&] { stillThere = level.FindRoot("Manager") != nullptr; });
  level.Tick(test::kFrame);
  level.RemoveFrameSystem(frameSystem);

  ASSERT_TRUE(op);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(level.LoadCount(), 2u);
  // The manager is disabled before its child, but the child is destroyed first. Start is absent
  // because it waits for the next tick.
  EXPECT_EQ(journal.Str(),
            "m.OnDisable c.OnDisable c.OnDestroy m.OnDestroy "
            "m.Awake m.OnEnable c.Awake c.OnEnable");
  EXPECT_EQ(guards, 1);  // the old manager's sequence went with it
  EXPECT_EQ(level.ObjectCount(), 3u);

  journal.Clear();
  const int beatsBefore = beats[1];
  for (int i = 0; i < 60; ++i) level.Tick(test::kFrame);
  EXPECT_EQ(journal.Str(), "m.Start c.Start");
  EXPECT_EQ(beats[1], beatsBefore);
  EXPECT_GE(beats[2], 9);
  // 31 from the old sequence, whose last resume falls in the reloading frame, and 60 from the new
  // one, whose start during the first tick counts for that frame.
  EXPECT_EQ(resumes, 31 + 60);
  EXPECT_EQ(Initialiser::initialisations, 1);
  EXPECT_TRUE(Initialiser::initialised);
  EXPECT_EQ(level.ObjectCount(), 2u);  // the rebuilt timed destroy came due
}

TEST_F(ReloadTest, IsNotDoneBeforeTheFrameEnds) {
  level.Load();
  auto op = level.ReloadAsync();
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(level.LoadCount(), 1u);
  level.Tick(test::kFrame);
  EXPECT_TRUE(op->isDone);
  auto next = level.ReloadAsync();
  EXPECT_NE(next, op);
  EXPECT_FALSE(next->isDone);
}

TEST_F(ReloadTest, PendingDestroysAndSequencesDoNotOutliveTheReload) {
  level.Load();
  level.Tick(test::kFrame);
  GameObject* manager = level.FindRoot("Manager");
  level.Destroy(*manager->children()[0]);
  // Still pending when the reload comes; the new manager must not fall to a destroy meant for the
  // old one.
  level.Destroy(*manager, 5.0);
  level.ReloadAsync();
  level.Tick(test::kFrame);
  for (int i = 0; i < 400; ++i) level.Tick(test::kFrame);
  EXPECT_EQ(level.LoadCount(), 2u);
  EXPECT_NE(level.FindRoot("Manager"), nullptr);
  EXPECT_EQ(journal.Count("m.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("c.OnDestroy"), 1);
  EXPECT_EQ(guards, 1);
}

}  // namespace
}  // namespace lumora
