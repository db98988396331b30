/*
 * Plays sequences and compares their children with positions worked out on the timeline. A builder
 * collects tweens, pauses and callbacks; Build turns them into one tween that drives its children
 * and takes loops, delay and ease like others. The tests cover normal play, restart and yoyo
 * loops, early kills, nesting and refused input. Steps of 0.125 s are exact in binary, which lets
 * many results be compared for equality.
 */
#include <string>
#include <vector>

#include "TweenTestKit.h"
#include "engine/Log.h"

namespace lumora::test {
namespace {

// A (scale) 0..1 then 1.5..2, B (move) joined at 0..1, C (scale) inserted at 0.25..0.75, a callback at 1.5
// after a half-second pause.
class SequenceTest : public TweenTest {
 protected:
  // The base fixture is built before the members, so Make can already use its scene here.
  SequenceTest() : a(Make("A")), b(Make("B")), c(Make("C")) {}

  // Append starts at the current end and moves it on, Join starts together with the tween appended
  // before it, and Insert takes a fixed time. The end goes to 1, then 1.5 with the pause; the
  // callback takes no time and the insert at 0.25 ends earlier, so the last Append gets 1.5 to 2.
  TweenHandle Build() {
    return Tweens::Sequence(scene)
        .Append(Tweens::Scale(a, Vec3(2.0f), 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMove(b, Vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([this] { log.push_back("cb@" + std::to_string(Time::time())); })
        .Insert(0.25f, Tweens::Scale(c, Vec3(5.0f), 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(a, Vec3(0.0f), 0.5f).SetEase(Ease::Linear).OnComplete([this] {
          log.push_back("a2");
        }))
        .Build()
        .OnComplete([this] { log.push_back("done"); });
  }

  Transform& a;
  Transform& b;
  Transform& c;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, ChildrenFollowTheTimeline) {
  TweenHandle seq = Build();
  EXPECT_EQ(Tweens::ActiveCount(scene), 5) << "the sequence and its four tweens";
  Seconds(0.5);
  EXPECT_NEAR(a.localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(c.localScale().x, 3.0f, 1e-5f) << "half way through its own quarter-to-three-quarters";
  Seconds(0.75);
  EXPECT_EQ(a.localScale(), Vec3(2.0f));
  EXPECT_EQ(b.localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(c.localScale(), Vec3(5.0f));
  EXPECT_TRUE(log.empty());
  Seconds(0.25);
  // Twelve steps of 0.125 give exactly 1.5, so the callback's time prints as the same text.
  EXPECT_EQ(log, std::vector<std::string>{"cb@" + std::to_string(1.5)});
  Seconds(0.25);
  EXPECT_NEAR(a.localScale().x, 1.0f, 1e-5f) << "the second scale starts from where the first left it";
  EXPECT_TRUE(seq.IsActive());
  Seconds(0.25);
  EXPECT_EQ(a.localScale(), Vec3(0.0f));
  // The last child reports its completion before the sequence reports its own, though both end in
  // the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"cb@" + std::to_string(1.5), "a2", "done"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
  Seconds(1.0);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksEachTime) {
  TweenHandle seq = Build().SetLoops(2);
  Seconds(2.0);
  // The sequence's own completion is missing here, since a loop remains.
  EXPECT_EQ(log.size(), 2u) << "callback and a2 of the first loop";
  Seconds(0.5);
  EXPECT_NEAR(a.localScale().x, 1.5f, 1e-5f) << "rewound to its first start, half way again";
  EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-5f);
  Seconds(1.5);
  EXPECT_EQ(log.size(), 5u) << "callback, a2 twice, then done once";
  EXPECT_EQ(log.back(), "done");
  EXPECT_FALSE(seq.IsActive());
}

// Completing early must still go through the later steps in order: a ends at 0, the goal of its
// second scale, not at 2, and the three log entries come from the callback, a2 and the sequence.
TEST_F(SequenceTest, KillWithCompleteRunsTheRestOfTheTimelineAtOnce) {
  TweenHandle seq = Build();
  Seconds(0.25);
  seq.Kill(true);
  EXPECT_EQ(a.localScale(), Vec3(0.0f));
  EXPECT_EQ(b.localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(c.localScale(), Vec3(5.0f));
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
}

TEST_F(SequenceTest, AKilledChildIsSkippedAndTheRestGoesOn) {
  TweenHandle seq = Build();
  Seconds(0.5);
  // Kills by target, which also reaches a tween held inside a sequence, and returns how many it
  // ended.
  EXPECT_EQ(Tweens::Kill(b), 1);
  const Vec3 held = b.localPosition();
  // The dead child does not shorten the timeline: the sequence still ends at 2 s.
  Seconds(1.5);
  EXPECT_EQ(b.localPosition(), held);
  EXPECT_EQ(a.localScale(), Vec3(0.0f));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceEaseWarpsTheWholeTimeline) {
  Transform& t = Make("Reel");
  Tweens::Sequence(scene)
      .Append(Tweens::Scale(t, Vec3(2.0f), 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(t, Vec3(3.0f), 0.5f).SetEase(Ease::Linear))
      .Build()
      .SetEase(Ease::InQuad);
  // The ease acts on the timeline's time: half way gives 0.5 * 0.5 = 0.25 s, which is half of the
  // first child, so the scale is 1.5.
  Seconds(0.5);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f) << "timeline at 0.25 s";
  Seconds(0.5);
  EXPECT_EQ(t.localScale(), Vec3(3.0f));
}

TEST_F(TweenTest, YoyoSequencePlaysBackToTheStart) {
  Transform& t = Make("Icon");
  int calls = 0;
  TweenHandle seq = Tweens::Sequence(scene)
                        .Append(Tweens::Scale(t, Vec3(0.2f), 0.4f).SetEase(Ease::Linear))
                        .AppendCallback([&] { ++calls; })
                        .Build()
                        .SetLoops(2, LoopType::Yoyo)
                        .SetDelay(1.0f);
  // After the delay 0.25 s remain, and 0.25 / 0.4 = 0.625 of the way down from 1 to 0.2.
  Seconds(1.0 + 0.25);
  EXPECT_NEAR(t.localScale().x, 1.0f - 0.8f * 0.625f, 1e-5f);
  // Now 0.5 s into play, which is 0.1 s into the way back, so the timeline stands at 0.3 of 0.4 s,
  // or 0.75.
  Seconds(0.25);
  EXPECT_NEAR(t.localScale().x, 1.0f - 0.8f * 0.75f, 1e-5f) << "on its way back";
  Seconds(0.5);
  EXPECT_EQ(t.localScale(), Vec3(1.0f));
  EXPECT_EQ(calls, 1) << "callbacks run going forward only";
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, NestedSequencesAndDelayedChildren) {
  Transform& t = Make("T");
  Transform& u = Make("U");
  TweenHandle inner = Tweens::Sequence(scene)
                          .Append(Tweens::LocalMove(u, Vec3(1, 0, 0), 0.5f).SetEase(Ease::Linear))
                          .Append(Tweens::LocalMove(u, Vec3(1, 1, 0), 0.5f).SetEase(Ease::Linear))
                          .Build();
  // One loop lasts 2 s: 0.5 of delay, 0.5 of scaling, then 1 s for the inner sequence, which from
  // here on runs on the outer one's time.
  TweenHandle outer = Tweens::Sequence(scene)
                          .Append(Tweens::Scale(t, Vec3(2.0f), 0.5f).SetEase(Ease::Linear).SetDelay(0.5f))
                          .Append(inner)
                          .Build()
                          .SetLoops(2);
  Seconds(0.75);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f) << "a child's delay is part of its place on the timeline";
  EXPECT_EQ(u.localPosition(), Vec3(0.0f));
  Seconds(1.0);
  EXPECT_TRUE(Near(u.localPosition(), Vec3(1, 0.5f, 0))) << "three quarters into the inner sequence";
  // At 2.75 s the second loop is 0.75 s in: the scale is half way again and the inner sequence has
  // yet to begin.
  Seconds(1.0);
  EXPECT_EQ(u.localPosition(), Vec3(0.0f)) << "second loop: the inner sequence rewound too";
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);
  Seconds(1.25);
  EXPECT_EQ(u.localPosition(), Vec3(1, 1, 0));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotTime) {
  Transform& t = Make("T");
  TweenHandle running = Tweens::Scale(t, Vec3(2.0f), 1.0f);
  Seconds(0.25);
  const size_t errors = Log::ErrorCount();
  auto builder = Tweens::Sequence(scene);
  // Both are refused with an error each: one tween has already begun, the other handle is empty.
  builder.Append(running).Append(TweenHandle{});
  // An endless child would leave no end to place the next one at, so it is reported as the third
  // error but kept for a single pass.
  TweenHandle endless = Tweens::LocalMove(t, Vec3(1, 0, 0), 0.5f).SetLoops(-1);
  builder.Append(endless);
  EXPECT_EQ(Log::ErrorCount(), errors + 3);
  TweenHandle seq = builder.Build();
  endless.SetDelay(3.0f).SetLoops(4);
  EXPECT_EQ(Log::ErrorCount(), errors + 5) << "timing is fixed once inside";
  Seconds(0.25);
  builder.AppendInterval(5.0f);
  EXPECT_EQ(Log::ErrorCount(), errors + 6) << "nothing added once it runs";
  // Half a second after Build the only child is done, so neither the refused entries nor the late
  // calls took up any time.
  Seconds(0.25);
  EXPECT_EQ(t.localPosition(), Vec3(1, 0, 0)) << "the endless child played once, on time";
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace lumora::test
