/*
 * Exercises coroutine sequences, named schedules and frame systems by ticking a scene and counting
 * what ran. The small coroutines report through references to test locals or fixture members,
 * which must stay alive as long as the sequences use them. Expected counts include the run up to
 * the first wait, which happens inside the start call itself. Guards placed in coroutine frames
 * add to a counter when the frame is destroyed, so a test can tell a real teardown from a sequence
 * that merely stopped resuming.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <stdexcept>

#include "engine/EngineTestKit.h"

namespace lumora {
namespace {

using test::EngineTest;
using test::Guard;
using test::Host;
using test::Journal;
using test::Probe;

// 1/64 s frames keep every sum of frame times exact, so "due at 1 s" means frame 64 and nothing else.
constexpr double kExactFrame = 1.0 / 64.0;

// Counts once on starting and once per resume, so after n whole frames the counter stands at n +
// 1.
Sequence CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

// Ends only by being torn down: guards stays put while the loop runs and rises by one when the
// frame is destroyed, while resumes tells how far it got before that.
Sequence Guarded(int& guards, int& resumes) {
  Guard guard(guards);
  for (;;) {
    ++resumes;
    co_await NextFrame();
  }
}

Sequence GuardedChild(int& guards) {
  Guard guard(guards);
  for (;;) co_await NextFrame();
}

// Suspended on its child, this keeps two guards alive at once, so one stop has to destroy both
// frames and raises the counter by 2.
Sequence GuardedParent(int& guards) {
  Guard guard(guards);
  co_await GuardedChild(guards);
}

class SequenceTest : public EngineTest {
 protected:
  Host& host = Make("host").AddComponent<Host>();
};

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  int counter = 0;
  const SequenceId id = host.StartSequence(CountFrames(counter));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(counter, 1);
  Frames(3);
  EXPECT_EQ(counter, 4);
  EXPECT_TRUE(host.IsSequenceRunning(id));
  EXPECT_TRUE(host.HasRunningSequences());
}

TEST_F(SequenceTest, OneStartedDuringATickWaitsForTheNextTick) {
  int fromUpdate = 0;
  int fromSequence = 0;
  auto& probe = Make("p").AddComponent<Probe>(journal, "p");
  probe.onUpdate = [&] {
    if (probe.updates == 1) probe.StartSequence(CountFrames(fromUpdate));
  };
  // Owner and counter come in as parameters, which a coroutine keeps in its own frame; lambda
  // captures stay in the closure object, which would then have to outlive the sequence.
  auto starter = [](Component& owner, int& counter) -> Sequence {
    co_await NextFrame();
    owner.StartSequence(CountFrames(counter));
  };
  host.StartSequence(starter(host, fromSequence));
  Frames(1);
  EXPECT_EQ(fromUpdate, 1);
  EXPECT_EQ(fromSequence, 1);
  Frames(1);
  EXPECT_EQ(fromUpdate, 2);
  EXPECT_EQ(fromSequence, 2);
}

Sequence MarkAfterWait(double seconds, bool realtime, uint64_t& resumedAt) {
  if (realtime) {
    co_await WaitRealtime(seconds);
  } else {
    co_await WaitSeconds(seconds);
  }
  resumedAt = Time::frameCount();
}

TEST_F(SequenceTest, WaitsCountScaledOrRealSeconds) {
  struct Case {
    bool realtime;
    float scale;
    uint64_t frame;  // 0: not within 200 frames
  };
  // One second is 64 exact frames. At scale 0.5 those frames add up to 0.5 scaled seconds, so the
  // wait takes 128; at 2.0 it takes 32, and at 0 it does not come due. The realtime rows stay at
  // 64 whatever their scale.
  for (const Case& k :
       {Case{false, 1.0f, 64}, Case{false, 0.5f, 128}, Case{false, 2.0f, 32}, Case{false, 0.0f, 0},
        Case{true, 1.0f, 64}, Case{true, 0.0f, 64}, Case{true, 3.0f, 64}}) {
    SCOPED_TRACE(testing::Message() << "realtime " << k.realtime << " scale " << k.scale);
    // A new scene per case: resumedAt is compared with the frame number itself, not with a
    // difference, so the count must begin again at 0.
    Scene s;
    Time::SetTimeScale(k.scale);
    uint64_t resumedAt = 0;
    s.CreateObject("o").AddComponent<Host>().StartSequence(MarkAfterWait(1.0, k.realtime, resumedAt));
    for (int i = 0; i < 200 && resumedAt == 0; ++i) s.Tick(kExactFrame);
    EXPECT_EQ(resumedAt, k.frame);
  }
}

TEST_F(SequenceTest, AZeroOrNegativeWaitStillYieldsAFrame) {
  for (double seconds : {0.0, -5.0}) {
    uint64_t resumedAt = 0;
    const uint64_t start = Time::frameCount();
    host.StartSequence(MarkAfterWait(seconds, false, resumedAt));
    // Even a wait that is already over on arrival must suspend; otherwise a loop around it would
    // spin inside one frame.
    EXPECT_EQ(resumedAt, 0u);
    Frames(1);
    EXPECT_EQ(resumedAt, start + 1);
  }
}

TEST_F(SequenceTest, ANaNWaitGoesOnNextFrameWithAnErrorLine) {
  for (bool realtime : {false, true}) {
    test::ErrorWatch watch;
    uint64_t resumedAt = 0;
    const uint64_t start = Time::frameCount();
    host.StartSequence(MarkAfterWait(std::nan(""), realtime, resumedAt));
    Frames(2);
    // A NaN due time compares false with any clock value, so it could not be reached; the wait
    // counts as one frame instead.
    EXPECT_EQ(resumedAt, start + 1);
    EXPECT_EQ(watch.Errors().size(), 1u);
  }
}

Sequence UntilThenWhile(const bool& flag, int& stage) {
  stage = 1;
  co_await WaitUntil([&flag] { return flag; });
  stage = 2;
  co_await WaitWhile([&flag] { return flag; });
  stage = 3;
}

TEST_F(SequenceTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
  bool flag = false;
  int stage = 0;
  const SequenceId id = host.StartSequence(UntilThenWhile(flag, stage));
  Frames(2);
  EXPECT_EQ(stage, 1);
  flag = true;
  Frames(1);
  EXPECT_EQ(stage, 2);
  Frames(2);
  EXPECT_EQ(stage, 2);
  flag = false;
  Frames(1);
  EXPECT_EQ(stage, 3);
  EXPECT_FALSE(host.IsSequenceRunning(id));
  EXPECT_FALSE(host.HasRunningSequences());
}

TEST_F(SequenceTest, AConditionAlreadyMetDoesNotSuspend) {
  bool flag = true;
  int stage = 0;
  host.StartSequence(UntilThenWhile(flag, stage));
  EXPECT_EQ(stage, 2);  // passed WaitUntil at once, now held by WaitWhile
}

// Waits before it writes, so starting it adds nothing to the journal; the first word comes from a
// later tick.
Sequence Note(Journal& journal, const char* word, bool endOfFrame) {
  for (;;) {
    if (endOfFrame) {
      co_await EndOfFrame();
    } else {
      co_await NextFrame();
    }
    journal.Add(word);
  }
}

TEST_F(SequenceTest, AFrameRunsUpdateSequencesSchedulesSystemsThenEndOfFrame) {
  auto& probe = Make("p").AddComponent<Probe>(journal, "p");
  probe.onUpdate = [&] { journal.Add("update"); };
  Frames(1, kExactFrame);
  // Started ahead of the other one yet expected last, which shows that the order comes from the
  // phase a sequence waits for and not from the start order.
  host.StartSequence(Note(journal, "endOfFrame", true));
  host.StartSequence(Note(journal, "sequence", false));
  host.ScheduleRepeating("tick", 0.0, kExactFrame, [&] { journal.Add("schedule"); });
  scene.AddFrameSystem([&] { journal.Add("system"); });
  journal.Clear();
  Frames(2, kExactFrame);
  EXPECT_EQ(journal.Str(),
            "update sequence schedule system endOfFrame "
            "update sequence schedule system endOfFrame");
}

Sequence Child(Journal& journal, int frames) {
  journal.Add("child.begin");
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  journal.Add("child.end");
}

Sequence Middle(Journal& journal) {
  journal.Add("middle.begin");
  co_await Child(journal, 2);
  journal.Add("middle.end@" + std::to_string(Time::frameCount()));
}

Sequence Outer(Journal& journal) {
  co_await Middle(journal);
  journal.Add("outer.end@" + std::to_string(Time::frameCount()));
  // Merely making a sequence runs none of its body. The first co_await does, and the second finds
  // it finished, so child.begin and child.end appear once more, not twice.
  Sequence instant = Child(journal, 0);
  co_await instant;
  co_await instant;  // already finished: goes straight on
  journal.Add("outer.done@" + std::to_string(Time::frameCount()));
}

TEST_F(SequenceTest, AnAwaitedSequenceRunsAsPartOfTheAwaitingOne) {
  const SequenceId id = host.StartSequence(Outer(journal));
  EXPECT_EQ(journal.Str(), "middle.begin child.begin");
  Frames(1);
  EXPECT_EQ(journal.Str(), "middle.begin child.begin");
  Frames(1);
  // The second frame ends the child's loop, and control then passes up through middle and outer
  // without spending another frame, so all stamps read 2.
  EXPECT_EQ(journal.Str(),
            "middle.begin child.begin child.end middle.end@2 outer.end@2 child.begin child.end outer.done@2");
  EXPECT_FALSE(host.IsSequenceRunning(id));
}

Sequence ChildEndOfFrame(Journal& journal) {
  co_await EndOfFrame();
  journal.Add("child.eof@" + std::to_string(Time::frameCount()));
}

Sequence ParentOfEndOfFrame(Journal& journal) {
  co_await NextFrame();
  co_await ChildEndOfFrame(journal);
  journal.Add("parent@" + std::to_string(Time::frameCount()));
}

TEST_F(SequenceTest, AChildWaitingForTheEndOfTheFrameResumesThere) {
  // In frame 1 the parent resumes in the sequence phase and runs a child that waits for the end of
  // that same frame. The child's wait decides where the whole chain resumes, so both stamps read
  // 1.
  host.StartSequence(ParentOfEndOfFrame(journal));
  Frames(1);
  EXPECT_EQ(journal.Str(), "child.eof@1 parent@1");
}

// ------------------------------------------------------------------- ownership

struct StopCase {
  const char* name;
  void (*stop)(Scene& scene, GameObject& parent, Host& host, SequenceId id);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class SequenceStopTest : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStopTest, StoppingTearsTheSequenceAndItsChildrenDown) {
  GameObject& parent = Make("parent");
  Host& owner = parent.CreateChild("child").AddComponent<Host>();
  int resumes = 0;
  const SequenceId id = owner.StartSequence(Guarded(guards, resumes));
  owner.StartSequence(GuardedParent(guards));
  Frames(1);
  ASSERT_EQ(guards, 0);
  const bool destroyed = std::string(GetParam().name) == "Destroy";
  GetParam().stop(scene, parent, owner, id);
  Frames(1);
  // One guard from the first sequence and two from the nested pair. resumes is 1 from the start
  // plus 1 from the frame before the stop, with a third when destruction waits for the frame to
  // finish.
  EXPECT_EQ(guards, 3);
  EXPECT_EQ(resumes, destroyed ? 3 : 2);  // a destroyed object still finishes its frame
  // The owner is gone with its object, so the reference must not be used beyond this point.
  if (destroyed) return;
  EXPECT_FALSE(owner.IsSequenceRunning(id));
  EXPECT_FALSE(owner.HasRunningSequences());
  parent.SetActive(true);
  owner.gameObject().SetActive(true);
  owner.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(resumes, 2);  // coming back does not bring them back
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceStopTest,
    ::testing::Values(
        StopCase{"SetActive",
                 [](Scene&, GameObject&, Host& h, SequenceId) { h.gameObject().SetActive(false); }},
        StopCase{"ParentSetActive", [](Scene&, GameObject& p, Host&, SequenceId) { p.SetActive(false); }},
        StopCase{"SetEnabled", [](Scene&, GameObject&, Host& h, SequenceId) { h.SetEnabled(false); }},
        StopCase{"Destroy", [](Scene& s, GameObject& p, Host&, SequenceId) { s.Destroy(p); }},
        StopCase{"StopAll", [](Scene&, GameObject&, Host& h, SequenceId) { h.StopAllSequences(); }},
        StopCase{"StopEach",
                 [](Scene&, GameObject&, Host& h, SequenceId id) {
                   h.StopSequence(id);
                   // Ids are handed out one after another, so the owner's second sequence, started
                   // straight after the first, has id + 1.
                   h.StopSequence(id + 1);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, StoppingAnEndedOrForeignSequenceIsANoOp) {
  Host& other = Make("other").AddComponent<Host>();
  int counter = 0;
  uint64_t endedAt = 0;
  const SequenceId ended = host.StartSequence(MarkAfterWait(0.0, false, endedAt));
  const SequenceId running = other.StartSequence(CountFrames(counter));
  Frames(2);
  EXPECT_FALSE(host.IsSequenceRunning(ended));
  host.StopSequence(ended);
  host.StopSequence(0);
  host.StopSequence(12345);
  host.StopSequence(running);  // belongs to `other`
  EXPECT_FALSE(host.IsSequenceRunning(running));
  EXPECT_TRUE(other.IsSequenceRunning(running));
  Frames(1);
  EXPECT_EQ(counter, 4);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectOrDisabledComponentIsRefused) {
  auto body = [](bool& ran) -> Sequence {
    ran = true;
    co_return;
  };
  Host& hidden = Make("hidden").AddComponent<Host>();
  hidden.gameObject().SetActive(false);
  Host& off = Make("off").AddComponent<Host>();
  off.SetEnabled(false);
  // Both refusals look alike: id 0, a body that does not run even to its first wait, and one error
  // line naming the object.
  for (Host* h : {&hidden, &off}) {
    test::ErrorWatch watch;
    bool ran = false;
    EXPECT_EQ(h->StartSequence(body(ran)), 0u);
    EXPECT_FALSE(ran);
    ASSERT_EQ(watch.Errors().size(), 1u);
    EXPECT_NE(watch.Errors()[0].find(h->gameObject().name()), std::string::npos) << watch.Errors()[0];
  }
  EXPECT_EQ(host.StartSequence(Sequence{}), 0u);
}

// With when above 0 the owner goes off during a tick; with 0 it goes off inside StartSequence
// itself, before the caller has an id. The second increment is reached only if the teardown fails
// to happen.
Sequence SwitchesOwnerOff(Component& owner, int& guards, int& steps, int when) {
  Guard guard(guards);
  if (when > 0) co_await NextFrame();
  owner.gameObject().SetActive(false);
  ++steps;  // runs on to its next wait, then is torn down
  co_await NextFrame();
  ++steps;
}

Sequence ChildSwitchesOwnerOff(Component& owner, int& guards, int& steps) {
  Guard guard(guards);
  co_await SwitchesOwnerOff(owner, guards, steps, 1);
  ++steps;
}

Sequence StartsOneThatSwitchesOff(Component& owner, int& guards, int& steps) {
  Guard guard(guards);
  co_await NextFrame();
  // The inner sequence switches the owner off while this one is still running beneath it. This one
  // also goes on to its next wait, giving steps 2 and guards 2 for the pair.
  owner.StartSequence(SwitchesOwnerOff(owner, guards, steps, 0));
  ++steps;
  co_await NextFrame();
  ++steps;
}

TEST_F(SequenceTest, ASequenceThatSwitchesItsOwnerOffIsTornDownAfterItYields) {
  struct Case {
    const char* name;
    int guards, steps;
    Sequence (*make)(Component&, int&, int&);
  };
  const Case cases[] = {
      {"Later", 1, 1, [](Component& c, int& g, int& s) { return SwitchesOwnerOff(c, g, s, 1); }},
      {"AtOnce", 1, 1, [](Component& c, int& g, int& s) { return SwitchesOwnerOff(c, g, s, 0); }},
      {"FromChild", 2, 1, ChildSwitchesOwnerOff},
      {"FromOneItStarted", 2, 2, StartsOneThatSwitchesOff},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Host& owner = Make(k.name).AddComponent<Host>();
    int g = 0, steps = 0, bystander = 0;
    owner.StartSequence(k.make(owner, g, steps));
    owner.StartSequence(CountFrames(bystander));
    Frames(3);
    EXPECT_EQ(g, k.guards);
    EXPECT_EQ(steps, k.steps);
    EXPECT_FALSE(owner.HasRunningSequences());
    // At most 1 from the start and one more in the frame that switches the owner off, depending on
    // its place in the pass. Where the owner is already off, the start is refused.
    EXPECT_LE(bystander, 2);
  }
}

// Sequences started before their component went live stop with it like any other.
TEST_F(SequenceTest, ASequenceStartedBeforeGoingLiveStopsWithItsObject) {
  int resumes = 0;
  Prefab switchesOffInAwake{"A", [&](GameObject& root) {
                              auto& p = root.AddComponent<Probe>(journal, "a");
                              p.onAwake = [this, &p, &resumes] {
                                p.StartSequence(Guarded(guards, resumes));
                                p.gameObject().SetActive(false);
                              };
                            }};
  Prefab startsWhileBuilt{"B", [&](GameObject& root) {
                            root.AddComponent<Host>().StartSequence(Guarded(guards, resumes));
                            root.SetActive(false);
                          }};
  scene.Instantiate(switchesOffInAwake);
  scene.Instantiate(startsWhileBuilt);
  Frames(2);
  EXPECT_EQ(guards, 2);
  EXPECT_EQ(resumes, 2);  // each ran to its first wait, no further
}

// self is a reference because the id is known only once StartSequence has returned. The wait ahead
// of StopSequence lets the test store it first; without that wait the body would read 0 and stop
// nothing.
Sequence StopsItself(Component& owner, const SequenceId& self, int& guards, int& steps) {
  Guard guard(guards);
  co_await NextFrame();
  owner.StopSequence(self);
  ++steps;
  co_await NextFrame();
  ++steps;
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
  SequenceId self = 0;
  int steps = 0;
  self = host.StartSequence(StopsItself(host, self, guards, steps));
  Frames(3);
  EXPECT_EQ(guards, 1);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(host.IsSequenceRunning(self));
}

Sequence Stops(Component& victim, int& resumes) {
  for (;;) {
    ++resumes;
    co_await NextFrame();
    victim.StopAllSequences();
  }
}

// Stopping sequences before and after one's own place in the frame's pass.
TEST_F(SequenceTest, SequencesMayStopEachOtherMidPass) {
  Host& a = Make("a").AddComponent<Host>();
  Host& b = Make("b").AddComponent<Host>();
  Host& c = Make("c").AddComponent<Host>();
  int ra = 0, rb = 0, rc = 0;
  a.StartSequence(Stops(b, ra));  // stops one later in the pass
  b.StartSequence(Guarded(guards, rb));
  c.StartSequence(Stops(a, rc));  // stops one that already ran
  Frames(3);
  // In frame 1 a stops b before b's turn, leaving rb at 1, and ra counts to 2. Then c stops a, so
  // ra stays there, while rc goes on through 3 frames to 4. The one guard is in b's sequence.
  EXPECT_EQ(ra, 2);
  EXPECT_EQ(rb, 1);
  EXPECT_EQ(rc, 4);
  EXPECT_EQ(guards, 1);
}

// Teardown code may itself start sequences; the owner's list must survive it.
struct StartsOnTeardown {
  Component* other;
  int* counter;
  // Runs while the coroutine frame is being destroyed, that is, in the middle of the stop; other
  // must still be alive then.
  ~StartsOnTeardown() { other->StartSequence(CountFrames(*counter)); }
};

Sequence WithTeardownWork(Component& other, int& counter) {
  StartsOnTeardown work{&other, &counter};
  for (;;) co_await NextFrame();
}

TEST_F(SequenceTest, TeardownThatStartsSequencesIsSafe) {
  Host& other = Make("other").AddComponent<Host>();
  int counter = 0, resumes = 0;
  for (int i = 0; i < 7; ++i) host.StartSequence(Guarded(guards, resumes));
  host.StartSequence(WithTeardownWork(other, counter));  // the list is full: the next start moves it
  for (int i = 0; i < 8; ++i) host.StartSequence(Guarded(guards, resumes));
  host.StopAllSequences();
  // 7 + 8 guarded sequences surround the one whose destructor starts work, so that work happens
  // with others around it in the list. The counter shows that the new sequence ran to its first
  // wait, and the next frame that it lives on.
  EXPECT_EQ(guards, 15);
  EXPECT_EQ(counter, 1);
  Frames(1);
  EXPECT_EQ(counter, 2);
}

// ------------------------------------------------------------------- faults inside sequences

Sequence Throws(bool atOnce) {
  if (!atOnce) co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithAnErrorLine) {
  int counter = 0;
  host.StartSequence(CountFrames(counter));
  for (bool atOnce : {true, false}) {
    test::ErrorWatch watch;
    const SequenceId id = host.StartSequence(Throws(atOnce));
    Frames(2);
    EXPECT_FALSE(host.IsSequenceRunning(id));
    ASSERT_EQ(watch.Errors().size(), 1u);
    EXPECT_NE(watch.Errors()[0].find("boom"), std::string::npos);
  }
  EXPECT_EQ(counter, 5);
}

// A child's exception comes out of the co_await, so an ordinary try block catches it and the
// sequence lives on.
Sequence CatchesChild(int& caught, int& after) {
  try {
    co_await Throws(false);
  } catch (const std::runtime_error&) {
    ++caught;
  }
  ++after;
  for (;;) co_await NextFrame();
}

Sequence IgnoresChild(int& after) {
  co_await Throws(false);
  ++after;
}

TEST_F(SequenceTest, AChildsExceptionReachesTheAwaitingSequence) {
  test::ErrorWatch watch;
  int caught = 0, after = 0, ignoredAfter = 0;
  const SequenceId catcher = host.StartSequence(CatchesChild(caught, after));
  const SequenceId ignorer = host.StartSequence(IgnoresChild(ignoredAfter));
  Frames(2);
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(host.IsSequenceRunning(catcher));
  EXPECT_EQ(ignoredAfter, 0);
  EXPECT_FALSE(host.IsSequenceRunning(ignorer));
  // One line for two throws: the caught one is not reported.
  EXPECT_EQ(watch.Errors().size(), 1u);
}

Sequence WaitsOnAFaultyCondition(int& calls, bool& after) {
  co_await WaitUntil([&calls]() -> bool {
    // The first check happens at the co_await itself, then one per frame: calls reaches 3 in frame
    // 2 and throws there. The remaining frames add no calls, so the condition is no longer asked.
    if (++calls > 2) throw std::runtime_error("bad condition");
    return false;
  });
  after = true;
}

TEST_F(SequenceTest, AConditionThatThrowsEndsItsSequence) {
  test::ErrorWatch watch;
  int calls = 0;
  bool after = false;
  const SequenceId id = host.StartSequence(WaitsOnAFaultyCondition(calls, after));
  Frames(4);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(after);
  EXPECT_FALSE(host.IsSequenceRunning(id));
  ASSERT_EQ(watch.Errors().size(), 1u);
  EXPECT_NE(watch.Errors()[0].find("bad condition"), std::string::npos);
}

// ------------------------------------------------------------------- schedules

class Scheduler final : public Component {
 public:
  int fired = 0;
  int limit = 3;
  void Again() {
    ++fired;
    if (fired < limit) Schedule("Again", 0.25, [this] { Again(); });
  }
};

class ScheduleTest : public EngineTest {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame count: 0.25 s gives 16 frames, and 0.5
  // s less one frame gives 31.
  void Seconds(double s) { Frames(static_cast<int>(s / kExactFrame + 0.5), kExactFrame); }
  Scheduler& owner = Make("owner").AddComponent<Scheduler>();
  int fired = 0;
};

TEST_F(ScheduleTest, AScheduledMethodRunsOnceWhenDueInScaledTime) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    fired = 0;
    uint64_t firedAt = 0;
    owner.Schedule("Pop", 1.0, [&] {
      ++fired;
      firedAt = Time::frameCount();
    });
    const uint64_t start = Time::frameCount();
    EXPECT_TRUE(owner.IsScheduled("Pop"));
    EXPECT_FALSE(owner.IsScheduled("Other"));
    // 192 frames, enough for the slower case, which is due after 64 / 0.5 = 128. The callback
    // writes to firedAt by reference, so it has to fire before this round ends.
    Seconds(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt - start, static_cast<uint64_t>(64 / scale));
    EXPECT_FALSE(owner.IsScheduled("Pop"));
  }
  Time::SetTimeScale(0.0f);
  owner.Schedule("Frozen", 0.1, [&] { ++fired; });
  Seconds(1);
  EXPECT_TRUE(owner.IsScheduled("Frozen"));
  Time::SetTimeScale(1.0f);
}

TEST_F(ScheduleTest, ARepeatingMethodRunsEveryPeriod) {
  owner.ScheduleRepeating("Tick", 0.5, 0.25, [&] { ++fired; });
  Seconds(0.5 - kExactFrame);
  EXPECT_EQ(fired, 0);
  Seconds(1.5 + kExactFrame);  // now at 2 s: 0.5, 0.75 ... 2.0
  EXPECT_EQ(fired, 7);
  EXPECT_TRUE(owner.IsScheduled("Tick"));
  owner.CancelSchedule("Tick");
  Seconds(1);
  EXPECT_EQ(fired, 7);
  EXPECT_FALSE(owner.IsScheduled("Tick"));
}

TEST_F(ScheduleTest, AMethodMayScheduleOrCancelItself) {
  owner.Schedule("Again", 0.25, [this] { owner.Again(); });
  owner.ScheduleRepeating("Twice", 0.25, 0.25, [this] {
    if (++fired == 2) owner.CancelSchedule("Twice");
  });
  Seconds(0.25);
  // The first call has just finished and asked for another under the same name; clearing away the
  // finished one must not take the new one with it.
  EXPECT_TRUE(owner.IsScheduled("Again"));
  Seconds(2);
  EXPECT_EQ(owner.fired, 3);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(owner.IsScheduled("Again"));
  EXPECT_FALSE(owner.IsScheduled("Twice"));
}

TEST_F(ScheduleTest, CancellingOneNameLeavesTheOthers) {
  int a = 0, b = 0;
  owner.Schedule("A", 0.5, [&] { ++a; });
  owner.ScheduleRepeating("B", 0.25, 0.25, [&] { ++b; });
  owner.CancelSchedule("A");
  Seconds(1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 4);
  owner.CancelAllSchedules();
  Seconds(1);
  EXPECT_EQ(b, 4);
}

TEST_F(ScheduleTest, SchedulesKeepRunningWhileDisabledAndEndWithTheComponent) {
  owner.ScheduleRepeating("Tick", 0.25, 0.25, [this] { ++fired; });
  // Unlike sequences, schedules are not stopped by this: 4 calls come during the second spent
  // switched off. Destroying the object is what ends them.
  owner.gameObject().SetActive(false);
  Seconds(1);
  EXPECT_EQ(fired, 4);
  scene.Destroy(owner.gameObject());
  Seconds(1);
  EXPECT_EQ(fired, 4);
}

TEST_F(ScheduleTest, MethodsThatAddManySchedulesAreSafe) {
  owner.ScheduleRepeating("Spawner", 0.0, 0.25, [this] {
    for (int i = 0; i < 50; ++i) owner.Schedule("Child", 0.1, [this] { ++fired; });
  });
  Seconds(1.0 - kExactFrame);  // spawns at 0, 0.25, 0.5 and 0.75; each batch comes due 0.1 s later
  EXPECT_EQ(fired, 200);
}

TEST_F(ScheduleTest, AFaultInAMethodEndsThatScheduleWithAnErrorLine) {
  test::ErrorWatch watch;
  owner.ScheduleRepeating("Faulty", 0.25, 0.25, [this] {
    ++fired;
    // The throw ends the repeat after its first call, while Healthy, due at the same instants,
    // still gets its 4.
    throw std::runtime_error("broken method");
  });
  int healthy = 0;
  owner.ScheduleRepeating("Healthy", 0.25, 0.25, [&] { ++healthy; });
  Seconds(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(healthy, 4);
  EXPECT_FALSE(owner.IsScheduled("Faulty"));
  ASSERT_EQ(watch.Errors().size(), 1u);
  EXPECT_NE(watch.Errors()[0].find("Faulty"), std::string::npos) << watch.Errors()[0];
  EXPECT_NE(watch.Errors()[0].find("broken method"), std::string::npos);
}

TEST_F(ScheduleTest, ARepeatWithoutAPeriodRunsOnceAndSaysSo) {
  test::ErrorWatch watch;
  // A period of 0 would not move the next due time forward, so the repeat is cut to a single call.
  owner.ScheduleRepeating("NoPeriod", 0.25, 0.0, [this] { ++fired; });
  Seconds(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(watch.Errors().size(), 1u);
}

// ------------------------------------------------------------------- frame systems

TEST_F(EngineTest, FrameSystemsMayAddAndRemoveSystemsWhileRunning) {
  int first = 0, added = 0, last = 0;
  int firstId = 0;
  firstId = scene.AddFrameSystem([&] {
    ++first;
    // Grows the list (moving it) and removes the running system itself.
    for (int i = 0; i < 16; ++i) scene.AddFrameSystem([&] { ++added; });
    // By now the list may have moved, yet the running callable still reads its captures here, so
    // it must be kept alive until the call returns.
    scene.RemoveFrameSystem(firstId);
  });
  scene.AddFrameSystem([&] { ++last; });
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  // The 16 added in frame 1 wait for the next frame, so they run in frames 2 and 3. last keeps its
  // 3 runs although the entry ahead of it went away.
  EXPECT_EQ(added, 16 * 2);
}

}  // namespace
}  // namespace lumora
