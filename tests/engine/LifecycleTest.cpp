/*
 * Pins down when the engine runs a component's hooks, when a destroyed object really goes, and
 * what the lookups and transforms answer. Tests put Probe components on objects, act on the scene
 * and compare the shared journal's text with the exact order expected, clearing it between steps
 * so that a check sees just its own events. Time moves only through Tick, called directly or by
 * Frames, and Destroy merely queues work for a later tick. Prefab builders, scene loads and
 * explicit batches hold the hooks back until the outermost batch closes, which is why some tests
 * copy the journal from inside a builder.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <glm/gtc/epsilon.hpp>

#include "engine/EngineTestKit.h"
#include "support/StandInRenderer.h"

namespace lumora {
namespace {

using test::EngineTest;
using test::Probe;

class Marker final : public Component {};
class OtherMarker final : public Component {
 public:
  explicit OtherMarker(std::string n) : name(std::move(n)) {}
  std::string name;
};

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  GameObject& o = Make("o");
  auto& p = o.AddComponent<Probe>(journal, "p", true);
  // Outside a batch, adding a component to an active object runs Awake and OnEnable before
  // AddComponent returns. Start waits for the next tick.
  EXPECT_EQ(journal.Str(), "p.Awake p.OnEnable");

  journal.Clear();
  scene.Tick(0.05);  // two fixed steps
  EXPECT_EQ(journal.Str(), "p.Start p.FixedUpdate p.FixedUpdate p.Update");

  journal.Clear();
  Frames(3);
  EXPECT_EQ(journal.Count("p.Start"), 0);
  // One update from the long tick and three from the frames after it. However long a tick is, it
  // gives one Update.
  EXPECT_EQ(p.updates, 4);

  journal.Clear();
  o.SetActive(false);
  o.SetActive(true);
  // Awake and Start belong to the component's first activation, so switching the object off and on
  // repeats neither.
  EXPECT_EQ(journal.Str(), "p.OnDisable p.OnEnable");

  journal.Clear();
  scene.Destroy(o);
  EXPECT_EQ(journal.Str(), "");
  scene.Tick(test::kFrame);
  // The object still gets its Update in the tick that removes it. The probe would record fixed
  // steps too, but this short tick completes none.
  EXPECT_EQ(journal.Str(), "p.Update p.OnDisable p.OnDestroy");
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateOrUpdate) {
  auto& p = Make("o").AddComponent<Probe>(journal, "p", true);
  scene.Tick(0.01);  // no fixed step yet
  // The time left over from one tick carries into the next: neither 0.01 s is enough for a fixed
  // step, but together they make one.
  scene.Tick(0.01);  // the first one
  EXPECT_EQ(journal.Str(), "p.Awake p.OnEnable p.Start p.Update p.FixedUpdate p.Update");
  EXPECT_EQ(p.fixedUpdates, 1);
}

TEST_F(LifecycleTest, PrefabComponentsAllExistBeforeAnyAwakes) {
  bool sawSibling = false;
  bool sawChild = false;
  std::string duringBuild = "unset";
  Prefab prefab{"Thing", [&](GameObject& root) {
                  auto& a = root.AddComponent<Probe>(journal, "a");
                  // Setting the action after AddComponent works only because the builder runs
                  // inside a batch. On a live object Awake would already have run by now.
                  a.onAwake = [&a, &sawSibling, &sawChild] {
                    sawSibling = a.gameObject().GetComponent<Marker>() != nullptr;
                    sawChild = a.gameObject().GetComponentInChildren<OtherMarker>() != nullptr;
                  };
                  // Added after the probe on purpose: its Awake can find this marker and the child
                  // below only if waking waits for the whole build.
                  root.AddComponent<Marker>();
                  root.CreateChild("child").AddComponent<OtherMarker>("c");
                  root.CreateChild("kid").AddComponent<Probe>(journal, "kid");
                  duringBuild = journal.Str();
                }};
  GameObject& made = scene.Instantiate(prefab, Vec3(1, 2, 3), QuatIdentity());
  EXPECT_EQ(duringBuild, "");
  EXPECT_TRUE(sawSibling);
  EXPECT_TRUE(sawChild);
  // Each component gets Awake and OnEnable as a pair before the next one wakes, the parent's
  // before the child's.
  EXPECT_EQ(journal.Str(), "a.Awake a.OnEnable kid.Awake kid.OnEnable");
  EXPECT_EQ(made.name(), "Thing");
  EXPECT_EQ(made.transform().position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, NestedBatchesWakeOnlyWhenTheOutermostCloses) {
  Prefab inner{"Inner", [&](GameObject& root) { root.AddComponent<Probe>(journal, "inner"); }};
  std::string afterInner = "unset";
  Prefab outer{"Outer", [&](GameObject& root) {
                 root.AddComponent<Probe>(journal, "outer");
                 // This closes an inner batch while the outer one is still open. If it woke its
                 // objects now, afterInner would not be empty.
                 scene.Instantiate(inner, &root);
                 scene.Instantiate(inner);  // a root of its own, still inside the outer batch
                 afterInner = journal.Str();
               }};
  scene.Instantiate(outer);
  EXPECT_EQ(afterInner, "");
  EXPECT_EQ(journal.Count("outer.Awake"), 1);
  // Two, because one copy hangs under the outer root and the other is a root of its own.
  EXPECT_EQ(journal.Count("inner.Awake"), 2);
  EXPECT_EQ(journal.Count("inner.OnEnable"), 2);
}

TEST_F(LifecycleTest, SceneLoadBuildsItsContentInOneBatch) {
  std::string duringLoad = "unset";
  // A second scene, local to the test, so it is torn down before the fixture's journal that its
  // probes write to.
  Scene loaded("Level", [&](Scene& s) {
    s.CreateObject("a").AddComponent<Probe>(journal, "a");
    s.CreateObject("b").AddComponent<Probe>(journal, "b");
    duringLoad = journal.Str();
  });
  loaded.Load();
  EXPECT_EQ(duringLoad, "");
  EXPECT_EQ(journal.Str(), "a.Awake a.OnEnable b.Awake b.OnEnable");
  EXPECT_EQ(loaded.LoadCount(), 1u);
}

TEST_F(LifecycleTest, ActivityFollowsTheHierarchyParentFirst) {
  GameObject& p = Make("p");
  GameObject& c = p.CreateChild("c");
  GameObject& g = c.CreateChild("g");
  auto& pp = p.AddComponent<Probe>(journal, "p");
  auto& cp = c.AddComponent<Probe>(journal, "c");
  g.AddComponent<Probe>(journal, "g");
  Frames(1);
  journal.Clear();

  p.SetActive(false);
  EXPECT_EQ(journal.Str(), "p.OnDisable c.OnDisable g.OnDisable");
  // Switching off a parent leaves the child's own flag alone and changes only the combined answer,
  // activeInHierarchy.
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_FALSE(g.activeInHierarchy());
  EXPECT_FALSE(cp.isActiveAndEnabled());

  journal.Clear();
  Frames(2);
  // Both counts stay at the one update they had before the parent was switched off.
  EXPECT_EQ(pp.updates, 1);
  EXPECT_EQ(cp.updates, 1);

  c.SetActive(false);  // already out of the hierarchy: nothing runs
  EXPECT_EQ(journal.Str(), "");
  // The child's own flag is now off, so switching the parent on wakes the parent alone and the
  // grandchild stays out too.
  p.SetActive(true);
  EXPECT_EQ(journal.Str(), "p.OnEnable");
  EXPECT_FALSE(g.activeInHierarchy());

  journal.Clear();
  // With the parent already on, the child's flag was the last thing missing, and the whole branch
  // below it comes back, parent first.
  c.SetActive(true);
  EXPECT_EQ(journal.Str(), "c.OnEnable g.OnEnable");
  Frames(1);
  EXPECT_EQ(pp.updates, 2);
  EXPECT_EQ(cp.updates, 2);
  EXPECT_EQ(journal.Count("c.Start"), 0);
}

TEST_F(LifecycleTest, AwakeAndStartWaitForTheFirstActivation) {
  GameObject& parent = Make("parent");
  parent.SetActive(false);
  GameObject& child = parent.CreateChild("child");
  auto& probe = child.AddComponent<Probe>(journal, "c");
  EXPECT_EQ(journal.Str(), "");
  Frames(2);
  EXPECT_EQ(journal.Str(), "");
  // Frames that pass while the parent is off are not made up for later: the count starts with the
  // first active frame.
  EXPECT_EQ(probe.updates, 0);

  parent.SetActive(true);
  EXPECT_EQ(journal.Str(), "c.Awake c.OnEnable");
  Frames(1);
  parent.SetActive(false);
  parent.SetActive(true);
  Frames(1);
  // The second activation adds OnDisable and OnEnable but no second Start, although a frame was
  // run after it.
  EXPECT_EQ(journal.Str(), "c.Awake c.OnEnable c.Start c.OnDisable c.OnEnable");
  EXPECT_EQ(probe.updates, 2);
}

TEST_F(LifecycleTest, InstantiatingUnderAnInactiveParentWaitsForIt) {
  GameObject& parent = Make("parent");
  parent.SetActive(false);
  Prefab prefab{"P", [&](GameObject& root) { root.AddComponent<Probe>(journal, "p"); }};
  // The batch closes here, yet the new object is not active in the hierarchy, so its Awake is left
  // for the parent's activation.
  scene.Instantiate(prefab, &parent);
  EXPECT_EQ(journal.Str(), "");
  parent.SetActive(true);
  EXPECT_EQ(journal.Str(), "p.Awake p.OnEnable");
}

TEST_F(LifecycleTest, AComponentEnabledDuringUpdateStartsNextFrame) {
  auto& spawner = Make("spawner").AddComponent<Probe>(journal, "spawner");
  Probe* late = nullptr;
  spawner.onUpdate = [&] {
    // The spawner updates again in the second frame. Without this check it would make another
    // object, and late would point to that one.
    if (late) return;
    late = &Make("late").AddComponent<Probe>(journal, "late", true);
  };
  Frames(1);
  ASSERT_NE(late, nullptr);
  // The object woke in the middle of the frame, but its Start and first Update are left to the
  // next one.
  EXPECT_EQ(late->updates, 0);
  journal.Clear();
  Frames(1);
  ASSERT_FALSE(journal.events.empty());
  // The spawner's updates are counted and not written down, so the first entry can be expected to
  // be the new object's Start.
  EXPECT_EQ(journal.events.front(), "late.Start");
  EXPECT_EQ(journal.Count("late.Update"), 1);
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsHooksUntilReEnabled) {
  GameObject& o = Make("o");
  auto& p = o.AddComponent<Probe>(journal, "p");
  Frames(1);
  journal.Clear();
  p.SetEnabled(false);
  EXPECT_EQ(journal.Str(), "p.OnDisable");
  EXPECT_FALSE(p.isActiveAndEnabled());
  Frames(2);
  EXPECT_EQ(p.updates, 1);

  // A disabled component stays disabled through its object's reactivation.
  o.SetActive(false);
  o.SetActive(true);
  // The text is the same as before the object was toggled: with its own flag off, the component
  // gets neither hook.
  EXPECT_EQ(journal.Str(), "p.OnDisable");

  p.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(journal.Str(), "p.OnDisable p.OnEnable");
  EXPECT_EQ(p.updates, 2);
}

TEST_F(LifecycleTest, OnEnableNeverRunsBeforeAwake) {
  Prefab prefab{"P", [&](GameObject& root) {
                  auto& a = root.AddComponent<Probe>(journal, "a");
                  auto& b = root.AddComponent<Probe>(journal, "b");
                  // This runs while b is still waiting to wake. Toggling b must give it neither an
                  // early OnEnable nor an OnDisable, just its normal turn afterwards.
                  a.onAwake = [&b] {
                    b.SetEnabled(false);
                    b.SetEnabled(true);
                  };
                }};
  scene.Instantiate(prefab);
  EXPECT_EQ(journal.Str(), "a.Awake a.OnEnable b.Awake b.OnEnable");
}

TEST_F(LifecycleTest, AnObjectSwitchedOffWhileWakingWakesTheRestLater) {
  Prefab prefab{"P", [&](GameObject& root) {
                  auto& a = root.AddComponent<Probe>(journal, "a");
                  root.AddComponent<Probe>(journal, "b");
                  // The object goes off between the waking of a and that of b, so b must be
                  // remembered as not yet awake.
                  a.onEnable = [&a] { a.gameObject().SetActive(false); };
                }};
  GameObject& made = scene.Instantiate(prefab);
  EXPECT_EQ(journal.Str(), "a.Awake a.OnEnable a.OnDisable");

  journal.Clear();
  // Without clearing the action, a would switch the object off again on the next activation and b
  // would never get its turn.
  made.GetComponent<Probe>()->onEnable = nullptr;
  made.SetActive(true);
  // The first probe has been awake before and gets OnEnable alone, while the second now gets the
  // Awake it missed.
  EXPECT_EQ(journal.Str(), "a.OnEnable b.Awake b.OnEnable");
}

// Work done inside a batch on objects that were already live still takes effect when the batch closes.
TEST_F(LifecycleTest, ChangesToLiveObjectsInsideABatchApplyWhenItCloses) {
  GameObject& live = Make("live");
  GameObject& doomed = Make("doomed");
  doomed.AddComponent<Probe>(journal, "doomed");
  GameObject& hidden = Make("hidden");
  hidden.SetActive(false);
  GameObject& mover = Make("mover");
  mover.AddComponent<Probe>(journal, "mover");
  journal.Clear();
  {
    // The batch lasts until the end of this block, and leaving the block is what applies the three
    // changes.
    Scene::Batch batch(scene);
    live.AddComponent<Probe>(journal, "added");
    doomed.SetActive(false);
    mover.SetParent(&hidden);
    EXPECT_EQ(journal.Str(), "");
  }
  EXPECT_EQ(journal.Count("added.Awake"), 1);
  EXPECT_EQ(journal.Count("added.OnEnable"), 1);
  EXPECT_EQ(journal.Count("doomed.OnDisable"), 1);
  EXPECT_EQ(journal.Count("mover.OnDisable"), 1);
  Frames(1);
  EXPECT_EQ(live.GetComponent<Probe>()->updates, 1);
  // It was switched off before the first tick, so it never had an update at all.
  EXPECT_EQ(doomed.GetComponent<Probe>()->updates, 0);
}

TEST_F(LifecycleTest, ReparentingChangesActivity) {
  GameObject& hidden = Make("hidden");
  hidden.SetActive(false);
  GameObject& o = Make("o");
  o.transform().setLocalPosition(Vec3(5, 0, 0));
  o.AddComponent<Probe>(journal, "o");
  hidden.transform().setLocalPosition(Vec3(1, 0, 0));
  journal.Clear();

  // With true the world position is kept: the object stands at 5, the new parent at 1, so the
  // local position becomes 4.
  o.SetParent(&hidden, true);
  EXPECT_EQ(journal.Str(), "o.OnDisable");
  EXPECT_EQ(o.parent(), &hidden);
  EXPECT_EQ(o.transform().localPosition(), Vec3(4, 0, 0));
  EXPECT_TRUE(scene.FindRoot("o") == nullptr);

  o.SetParent(nullptr);
  EXPECT_EQ(journal.Str(), "o.OnDisable o.OnEnable");
  // Returning to the top level puts the object at the end of the roots, after "hidden", and not
  // back in a place it held earlier.
  EXPECT_EQ(o.SiblingIndex(), 1);

  hidden.SetParent(&o);
  GameObject& inner = o.CreateChild("inner");
  // The new parent is the object's own child, which would close a loop, so the call changes
  // nothing and the object stays a root.
  o.SetParent(&inner);  // never under its own subtree
  EXPECT_EQ(o.parent(), nullptr);
}

// ------------------------------------------------------------------- destruction

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  GameObject& p = Make("p");
  auto& pp = p.AddComponent<Probe>(journal, "p");
  p.CreateChild("c").AddComponent<Probe>(journal, "c");
  Frames(1);
  journal.Clear();

  scene.Destroy(p);
  // The mark is set at once, but until the tick the object can still be found and has had no hook.
  EXPECT_TRUE(p.IsBeingDestroyed());
  EXPECT_EQ(scene.FindRoot("p"), &p);
  EXPECT_EQ(journal.Str(), "");
  int updatesBefore = pp.updates;
  pp.onDisable = [&] { EXPECT_EQ(pp.updates, updatesBefore + 1); };  // its last frame still ran
  Frames(1);
  // Disabling goes from the parent down and destroying from the child up, so a parent's OnDestroy
  // runs after its children's.
  EXPECT_EQ(journal.Str(), "p.OnDisable c.OnDisable c.OnDestroy p.OnDestroy");
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyRequestedInsideAnUpdateWaitsForTheFrameToEnd) {
  GameObject& victim = Make("victim");
  auto& vp = victim.AddComponent<Probe>(journal, "victim");
  auto& killer = Make("killer").AddComponent<Probe>(journal, "killer");
  killer.onUpdate = [&] {
    // A destroy already asked for is not asked for again should the killer update once more.
    if (!victim.IsBeingDestroyed()) scene.Destroy(victim);
  };
  bool lateSawIt = false;
  // A frame system runs after the updates and before the destroys, so it still finds an object
  // that was doomed in this frame.
  scene.AddFrameSystem([&] { lateSawIt = scene.FindRoot("victim") != nullptr; });
  int lastUpdates = -1;
  // The count is copied in the hook because the probe itself is gone by the time the test could
  // read it.
  vp.onDestroy = [&] { lastUpdates = vp.updates; };
  Frames(1);
  EXPECT_TRUE(lateSawIt);
  EXPECT_EQ(lastUpdates, 1);
  EXPECT_EQ(scene.FindRoot("victim"), nullptr);
  EXPECT_EQ(journal.Count("victim.OnDestroy"), 1);
}

// A frame's destroys leave each child list in one sweep: what stays keeps its order (layouts and the
// driver's tables read children in order), and the hooks still run in the order the objects were queued.
TEST_F(LifecycleTest, DestroysOfOneFrameKeepTheOrderOfWhatStays) {
  GameObject& p = Make("p");
  std::vector<GameObject*> c;
  std::vector<Probe*> probes;
  for (int i = 0; i < 8; ++i) {
    c.push_back(&p.CreateChild("c" + std::to_string(i)));
    probes.push_back(&c.back()->AddComponent<Probe>(journal, "c" + std::to_string(i)));
  }
  GameObject& r0 = Make("r0");
  Make("r1");
  Make("r2");
  Frames(1);
  journal.Clear();
  probes[1]->onDestroy = [&] { scene.Destroy(*c[3]); };  // queued while the sweep runs: goes with it
  // Queued out of child order on purpose: the hooks must follow the queue, c5 c1 c6, and not the
  // child list.
  for (int i : {5, 1, 6}) scene.Destroy(*c[i]);
  scene.Destroy(r0);
  Frames(1);
  // c3 was queued by the OnDestroy of c1 while c6 was already waiting, so it comes last.
  EXPECT_EQ(journal.Str(),
            "c5.OnDisable c5.OnDestroy c1.OnDisable c1.OnDestroy c6.OnDisable c6.OnDestroy "
            "c3.OnDisable c3.OnDestroy");
  std::string left;
  for (const auto& child : p.children()) left += child->name() + " ";
  EXPECT_EQ(left, "c0 c2 c4 c7 ");
  std::string roots;
  for (const auto& root : scene.roots()) roots += root->name() + " ";
  EXPECT_EQ(roots, "p r1 r2 ");
  // There were 12 objects, p with its eight children and three roots. Four children and r0 are
  // gone, which leaves 7.
  EXPECT_EQ(scene.ObjectCount(), 7u);
}

// One order of overlapping destroy requests. They are all made before the first tick, so both
// objects still exist at each request.
struct DoubleDestroyCase {
  const char* name;
  // Requests on the parent (p) and its child (c): "p", "c", "p1" (timed, 1 s).
  std::vector<std::string> requests;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DoubleDestroyCase& c, std::ostream* out) {
  *out << c.name;
}

class DoubleDestroyTest : public LifecycleTest, public ::testing::WithParamInterface<DoubleDestroyCase> {};

TEST_P(DoubleDestroyTest, EachObjectIsDestroyedOnce) {
  GameObject& p = Make("p");
  p.AddComponent<Probe>(journal, "p");
  GameObject& c = p.CreateChild("c");
  c.AddComponent<Probe>(journal, "c");
  for (const std::string& r : GetParam().requests) {
    // The first letter picks the target, and a longer word asks for the one second delay: "c1" is
    // the child, timed.
    GameObject& target = r[0] == 'p' ? p : c;
    scene.Destroy(target, r.size() > 1 ? 1.0 : 0.0);
  }
  // 90 frames of 1/60 s make 1.5 s. A timed request falls due at 1 s, after its object may already
  // have gone, and must then do nothing.
  Frames(90);  // past every timed request
  EXPECT_EQ(journal.Count("p.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("c.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("c.OnDisable"), 1);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleDestroyTest,
                         ::testing::Values(DoubleDestroyCase{"Twice", {"p", "p"}},
                                           DoubleDestroyCase{"ChildThenParent", {"c", "p"}},
                                           DoubleDestroyCase{"ParentThenChild", {"p", "c"}},
                                           DoubleDestroyCase{"TimedThenNow", {"p1", "p"}},
                                           DoubleDestroyCase{"NowThenTimed", {"p", "p1"}},
                                           DoubleDestroyCase{"TimedChildNowParent", {"c1", "p"}},
                                           DoubleDestroyCase{"TimedParentTimedChild", {"p1", "c1", "p1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, TimedDestroyCountsScaledSeconds) {
  struct Case {
    float scale;
    double before, after;  // real seconds at which it must still exist / be gone
  };
  // One scaled second takes 1 / scale real seconds: at 0.5 the object must still exist at 1.95 s
  // and be gone at 2.05 s.
  for (const Case& k : {Case{1.0f, 0.95, 1.05}, Case{0.5f, 1.95, 2.05}, Case{2.0f, 0.45, 0.55}}) {
    SCOPED_TRACE(k.scale);
    Scene s;
    Time::SetTimeScale(k.scale);
    GameObject& o = s.CreateObject("o");
    s.Destroy(o, 1.0);
    double t = 0.0;
    // Looks one frame ahead, so the loop stops short of the "before" time and cannot overshoot it.
    while (t + test::kFrame < k.before) {
      s.Tick(test::kFrame);
      t += test::kFrame;
    }
    EXPECT_EQ(s.ObjectCount(), 1u);
    while (t < k.after) {
      s.Tick(test::kFrame);
      t += test::kFrame;
    }
    EXPECT_EQ(s.ObjectCount(), 0u);
  }
  // At scale zero no scaled time passes, so a delay of 0.1 s does not run out even in 60 frames, a
  // full real second.
  Time::SetTimeScale(0.0f);
  GameObject& frozen = Make("frozen");
  scene.Destroy(frozen, 0.1);
  Frames(60);
  EXPECT_EQ(scene.ObjectCount(), 1u);
  // The scale is shared by the whole process and would otherwise carry over into later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, AnObjectThatNeverWokeIsDestroyedWithoutHooks) {
  GameObject& parent = Make("parent");
  parent.SetActive(false);
  parent.CreateChild("c").AddComponent<Probe>(journal, "c");
  scene.Destroy(parent);
  Frames(1);
  // OnDisable and OnDestroy are owed only to a component that has had its Awake.
  EXPECT_EQ(journal.Str(), "");
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Spawning from OnDestroy (an explosion at the spot, a particle left behind) must not leave anything
// registered on an object that is about to be freed.
TEST_F(LifecycleTest, ObjectsMadeFromOnDestroyAreSafe) {
  GameObject& p = Make("p");
  auto& pp = p.AddComponent<Probe>(journal, "p");
  GameObject& c = p.CreateChild("c");
  auto& cp = c.AddComponent<Probe>(journal, "c");
  // By now both objects are being taken down, and the hook adds to the dying child and to its
  // parent.
  cp.onDestroy = [&] {
    c.AddComponent<Probe>(journal, "onSelf");
    p.CreateChild("underParent").AddComponent<Probe>(journal, "underParent");
  };
  pp.onDestroy = [&] {
    p.CreateChild("underSelf").AddComponent<Probe>(journal, "underSelf");
    // The one object made outside the dying tree, and so the one that must survive.
    scene.CreateObject("left").AddComponent<Probe>(journal, "left");
  };
  scene.Destroy(p);
  Frames(3);
  EXPECT_EQ(scene.ObjectCount(), 1u);
  ASSERT_NE(scene.FindRoot("left"), nullptr);
  // It is made at the end of the first of three frames, after that frame's updates, which leaves
  // two.
  EXPECT_EQ(scene.FindRoot("left")->GetComponent<Probe>()->updates, 3 - 1);
  // Anything built onto the dying tree goes with it without waking.
  for (const char* tag : {"onSelf", "underParent", "underSelf"}) {
    EXPECT_EQ(journal.Count(std::string(tag) + ".Awake"), 0) << tag;
    EXPECT_EQ(journal.Count(std::string(tag) + ".OnEnable"), 0) << tag;
  }
}

// ------------------------------------------------------------------- queries

TEST_F(LifecycleTest, GetComponentInChildrenSearchesDepthFirstSelfFirst) {
  GameObject& root = Make("root");
  GameObject& c1 = root.CreateChild("c1");
  c1.AddComponent<OtherMarker>("c1");
  c1.CreateChild("c1a").AddComponent<OtherMarker>("c1a");
  GameObject& c2 = root.CreateChild("c2");
  c2.CreateChild("c2a").AddComponent<OtherMarker>("c2a");
  root.CreateChild("c3").AddComponent<OtherMarker>("c3");
  // With c1 off, its whole branch drops out of the default lookups, though c1a is still on by its
  // own flag.
  c1.SetActive(false);

  auto names = [](const std::vector<OtherMarker*>& list) {
    std::string out;
    for (auto* m : list) out += m->name + " ";
    return out;
  };
  // c2 has no marker of its own, but the search goes down to c2a before moving on to c3.
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>()->name, "c2a");
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true)->name, "c1");
  // The starting object gets no exception: being inactive, c1 does not find even its own marker.
  EXPECT_EQ(c1.GetComponentInChildren<OtherMarker>(), nullptr);
  std::vector<OtherMarker*> live, all;
  root.GetComponentsInChildren(live);
  root.GetComponentsInChildren(all, true);
  EXPECT_EQ(names(live), "c2a c3 ");
  EXPECT_EQ(names(all), "c1 c1a c2a c3 ");

  root.AddComponent<OtherMarker>("root");
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>()->name, "root");
  EXPECT_EQ(scene.FindObjectOfType<OtherMarker>()->name, "root");
  EXPECT_EQ(root.Find("c2/c2a")->name(), "c2a");
  EXPECT_EQ(root.Find("c2/nothing"), nullptr);
  // An empty path means the object itself, whereas a path that leads nowhere gives null.
  EXPECT_EQ(root.Find(""), &root);
}

TEST(TransformTest, WorldPoseFollowsTheParents) {
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  parent.transform().setLocalPosition(Vec3(10, 0, 0));
  parent.transform().setLocalEulerAngles(Vec3(0, 90, 0));
  parent.transform().setLocalScale(Vec3(2));
  GameObject& child = parent.CreateChild("child");
  child.transform().setLocalPosition(Vec3(0, 0, 1));

  auto near = [](Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
  // The child's local (0, 0, 1) is scaled by 2, turned by 90 degrees about y to (2, 0, 0), then
  // moved by the parent's 10, which gives x = 12.
  EXPECT_TRUE(near(child.transform().position(), Vec3(12, 0, 0))) << child.transform().position().x;
  EXPECT_TRUE(near(child.transform().forward(), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(child.transform().lossyScale(), Vec3(2)));

  child.transform().setPosition(Vec3(10, 4, 0));
  // The offset from the parent is (0, 4, 0). A turn about y leaves it as it is, and dividing by
  // the scale of 2 gives (0, 2, 0).
  EXPECT_TRUE(near(child.transform().localPosition(), Vec3(0, 2, 0)));
  EXPECT_TRUE(near(parent.transform().InverseTransformPoint(parent.transform().TransformPoint(Vec3(1, 2, 3))),
                   Vec3(1, 2, 3)));

  // Saved before the child is detached, because the forward check below needs the rotation it had
  // under the parent.
  const Quat world = child.transform().rotation();
  child.SetParent(nullptr, true);
  EXPECT_TRUE(near(child.transform().position(), Vec3(10, 4, 0)));
  EXPECT_TRUE(near(child.transform().forward(), world * Vec3(0, 0, 1)));
}

// A part whose Update only changes the picture: the scene skips it while nothing draws, runs it after the
// game's own parts while something does, and drops it like any other when it is switched off.
class PictureProbe final : public Component {
 public:
  // The call in the constructor is what sets this probe apart from GameProbe.
  PictureProbe(std::string& order, char mark) : order_(order), mark_(mark) { UpdateOnlyWhenDrawn(); }
  void Update() override { order_ += mark_; }

 private:
  // Shared with the other probe, so the order of the letters in it is the order in which the
  // updates ran.
  std::string& order_;
  char mark_;
};

class GameProbe final : public Component {
 public:
  GameProbe(std::string& order, char mark) : order_(order), mark_(mark) {}
  void Update() override { order_ += mark_; }

 private:
  std::string& order_;
  char mark_;
};

TEST_F(LifecycleTest, PictureOnlyUpdatesRunOnlyWhileSomethingDraws) {
  std::string order;
  GameObject& o = Make("o");
  // Added before the game's part, so its running second below cannot be put down to the order of
  // adding.
  auto& picture = o.AddComponent<PictureProbe>(order, 'p');
  o.AddComponent<GameProbe>(order, 'g');
  Frames(2);
  EXPECT_EQ(order, "gg") << "nobody draws: only the game's part runs";
  order.clear();
  {
    // The scene counts as drawn until this block ends, and the last check comes after that.
    test::DrawnScope drawn;
    Frames(2);
    EXPECT_EQ(order, "gpgp") << "drawn: the picture's part runs too, after the game's";
    order.clear();
    picture.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(order, "g");
    order.clear();
    // A picture part that is switched back on must return to its place behind the game's parts.
    picture.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(order, "gp");
    order.clear();
  }
  Frames(1);
  EXPECT_EQ(order, "g");
}

}  // namespace
}  // namespace lumora
