/*
 * Checks what ends a tween other than its own finish: the death of its target or linked object, a
 * scene reload, and the end of the scene itself. The tests keep handles past that point and then
 * ask them for their state or kill them, which must neither fail nor run a callback. Destroy and
 * ReloadAsync take effect during a later Tick, so the tests step the scene before they look.
 */
#include <memory>
#include <vector>

#include "TweenTestKit.h"
#include "engine/Log.h"

namespace lumora::test {
namespace {

TEST_F(TweenTest, ATweenDiesWithItsTargetMidFlight) {
  GameObject& parent = scene.CreateObject("Popup");
  Transform& icon = Make("Icon", &parent);
  Transform& other = Make("Other");
  bool completed = false;
  // The completion flag tells dying apart from finishing: losing the target must not count as
  // completion.
  TweenHandle own = Tweens::Scale(parent.transform(), Vec3(2.0f), 1.0f).OnComplete([&] { completed = true; });
  TweenHandle child = Tweens::PunchPosition(icon, Vec3(1, 0, 0), 1.0f).SetLoops(-1);
  TweenHandle path = Tweens::LocalPath(icon, {Vec3(1, 1, 1), Vec3(2, 0, 0)}, 1.0f);
  TweenHandle seq = Tweens::Sequence(scene)
                        .Append(Tweens::ShakeScale(icon, 0.5f, 1.0f))
                        .Append(Tweens::Scale(other, Vec3(3.0f), 0.5f).SetEase(Ease::Linear))
                        .Build();
  Seconds(0.25);
  scene.Destroy(parent);
  Seconds(0.125);  // destroyed at the end of this frame; the next frames must not touch it
  EXPECT_FALSE(own.IsActive());
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(path.IsActive());
  EXPECT_TRUE(seq.IsActive()) << "the sequence goes on without its dead child";
  // By now 1.375 s have passed, so the one-second timeline is over and its living child has
  // reached 3.
  Seconds(1.0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(other.localScale(), Vec3(3.0f));
  EXPECT_FALSE(seq.IsActive());
  own.Kill(true);  // a handle to a dead tween stays harmless
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
}

// Destroy only queues the object, so its transform can still be reached here, but a new tween on
// it is refused with a log line and an inactive handle.
TEST_F(TweenTest, NoTweenStartsOnAnObjectBeingDestroyed) {
  GameObject& doomed = scene.CreateObject("Doomed");
  scene.Destroy(doomed);
  const size_t errors = Log::ErrorCount();
  EXPECT_FALSE(Tweens::Scale(doomed.transform(), Vec3(2.0f), 1.0f).IsActive());
  EXPECT_GT(Log::ErrorCount(), errors);
  // Runs the frames in which the object is really taken down, to show that the refused tween left
  // nothing behind.
  Seconds(0.5);
}

// A hook of the dying object may still start tweens on it; they go with it.
TEST_F(TweenTest, TweensStartedFromOnDestroyGoWithTheObject) {
  struct Farewell final : Component {
    // Points to a handle in the test body, because the component is gone by the time the result is
    // read.
    TweenHandle* out = nullptr;
    void OnDestroy() override { *out = Tweens::Scale(transform(), Vec3(0.0f), 1.0f); }
  };
  // The child is not queued itself, only torn down with its parent, so its hook may start one.
  GameObject& parent = scene.CreateObject("Leaving");
  GameObject& child = scene.CreateObject("Child", &parent);
  TweenHandle last;
  child.AddComponent<Farewell>().out = &last;
  scene.Destroy(parent);
  const size_t errors = Log::ErrorCount();
  Seconds(0.125);
  EXPECT_EQ(Log::ErrorCount(), errors) << "it was made";
  EXPECT_FALSE(last.IsActive()) << "and went with the object";
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
  Seconds(0.5);
}

TEST_F(TweenTest, LinkedTweensDieWithTheirObject) {
  GameObject& bar = scene.CreateObject("Bar");
  // The value lives outside the linked object, so it can still be read after that object has died.
  auto fill = std::make_shared<float>(0.0f);
  float* seen = fill.get();
  // This tween has no transform of its own to follow; SetLink is what ties its life to the bar.
  TweenHandle h = Tweens::To(scene, 0.0f, 1.0f, 1.0f, [seen](float v) { *seen = v; }).SetLink(bar);
  Seconds(0.25);
  scene.Destroy(bar);
  Seconds(0.125);
  EXPECT_FALSE(h.IsActive());
  const float held = *fill;
  Seconds(1.0);
  EXPECT_EQ(*fill, held);
}

// The old scene holds three kinds of tween: a value setter, a delayed call and a rotation. The
// build callback runs again on reload, so builds reaching 2 proves that the reload took place.
TEST(TweenReloadTest, AReloadDropsEveryTweenMadeBeforeIt) {
  int builds = 0;
  Scene scene("Main", [&](Scene& s) {
    ++builds;
    s.CreateObject("Root");
  });
  scene.Load();
  int calls = 0;
  TweenHandle fill = Tweens::To(scene, 0.0f, 1.0f, 5.0f, [&](float) { ++calls; });
  TweenHandle later = Tweens::DelayedCall(scene, 1.0f, [&] { ++calls; });
  TweenHandle spin = Tweens::LocalRotate(scene.FindRoot("Root")->transform(), Vec3(0, 0, 720), 3.0f,
                                         RotateMode::FastBeyond360);
  scene.Tick(kStep);
  // Only the setter has run; the delayed call is due at 1 s.
  EXPECT_EQ(calls, 1);
  scene.ReloadAsync();
  scene.Tick(kStep);
  // Read after the frame that follows the request, so a last call within that frame is allowed,
  // but none later.
  const int before = calls;
  // Twenty steps of 0.125 s make 2.5 s, well past the moment when the old delayed call would have
  // fired.
  for (int i = 0; i < 20; ++i) scene.Tick(kStep);
  EXPECT_EQ(builds, 2);
  EXPECT_LE(calls, before + 0) << "nothing of the old scene runs after the reload";
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_FALSE(spin.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(scene), 0);
  later.Kill(true);
  EXPECT_EQ(calls, before);
  // Even with a delay of 0 the call waits for the next Tick, so it is still active here.
  EXPECT_TRUE(Tweens::DelayedCall(scene, 0.0f, [&] { ++calls; }).IsActive()) << "new tweens work as before";
  scene.Tick(kStep);
  EXPECT_EQ(calls, before + 1);
}

TEST(TweenScopeTest, HandlesOutliveTheirScene) {
  TweenHandle h;
  {
    Scene scene;
    Transform& t = scene.CreateObject("T").transform();
    h = Tweens::Scale(t, Vec3(2.0f), 1.0f).SetLoops(-1);
    scene.Tick(kStep);
    EXPECT_TRUE(h.IsActive());
  }
  // The scene has been destroyed, yet the handle can still be asked and finds its tween gone.
  EXPECT_FALSE(h.IsActive());
  h.SetEase(Ease::Linear).Kill(true);
  // If handles knew their scene by address alone, an old one could be taken for a tween of this
  // new scene.
  Scene next;  // may well sit where the old one was
  EXPECT_EQ(Tweens::ActiveCount(next), 0);
  EXPECT_FALSE(h.IsActive());
}

TEST(TweenScopeTest, EachSceneHasItsOwnTweens) {
  Scene first;
  Scene second;
  Transform& a = first.CreateObject("A").transform();
  Transform& b = second.CreateObject("B").transform();
  Tweens::Scale(a, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(b, Vec3(2.0f), 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(Tweens::ActiveCount(first), 1);
  EXPECT_EQ(Tweens::ActiveCount(second), 1);
  // Only the first scene moves on: a goes 0.25 of the way from 1 to 2, while b stays at 1.
  first.Tick(0.25);
  EXPECT_TRUE(Near(a.localScale(), Vec3(1.25f)));
  EXPECT_EQ(b.localScale(), Vec3(1.0f));
}

}  // namespace
}  // namespace lumora::test
