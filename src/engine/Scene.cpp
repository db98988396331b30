/*
 * Owns a tree of game objects and drives their components through waking, starting, updating and
 * destruction. Load or Instantiate builds objects inside a Batch, whose end wakes them; Tick then
 * runs one frame in a fixed order, from starts and updates through sequences, schedules and frame
 * systems to destruction and a requested reload. Hooks may change the scene while a list is being
 * walked, so removals leave a mark or a null and the lists are tidied once the pass is over. Loops
 * go by index for the same reason: a hook can make a vector grow and move.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/Services.h"

namespace lumora {

// Only stores the content; nothing is built until Load is called.
Scene::Scene(std::string name, Content content) : name_(std::move(name)), content_(std::move(content)) {
  Time::Reset();
  running_.reserve(16);  // sequences starting sequences nest this deep without allocating
}

Scene::~Scene() {
  ClearEverything();
}

void Scene::Load() {
  ++loadCount_;
  Time::MarkLevelLoaded();
  if (!content_) return;
  // Holds back waking until all the content is built, so an Awake can find objects made after its
  // own.
  Batch batch(*this);
  content_(*this);
}

std::shared_ptr<LoadOperation> Scene::ReloadAsync() {
  // Requests made before the reload happens share one operation; the work itself waits for the end
  // of Tick.
  if (!pendingReload_) pendingReload_ = std::make_shared<LoadOperation>();
  return pendingReload_;
}

size_t Scene::ObjectCount() const {
  size_t count = 0;
  std::vector<const GameObject*> stack;
  for (const auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    ++count;
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  return count;
}

// ---------------------------------------------------------------- objects

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.instanceId_ = nextInstanceId_++;
  object.parent_ = parent;
  if (parent && parent->destroyed_) {
    // Marked at once, so Destroy ignores it and the end of a batch does not wake it; the parent's
    // child list still owns and frees it.
    object.destroyed_ = true;
    Log::Error("GameObject " + object.name() + " made under " + parent->name() +
               " while it is being destroyed: it goes with it");
  }
  (parent ? parent->children_ : roots_).push_back(std::move(owned));
  object.RefreshActiveInHierarchy();
  if (batchDepth_ > 0) AddToBatch(object);
  return object;
}

void Scene::AddToBatch(GameObject& object) {
  if (object.inBatch_) return;
  object.inBatch_ = true;
  batchObjects_.push_back(&object);
}

GameObject& Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  // Components wake after the root is placed and its template built, or later still if an outer
  // batch is open.
  Batch batch(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  if (prefab.build) prefab.build(root);
  return root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
  Batch batch(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  return root;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

void Scene::Destroy(GameObject& object, double delay) {
  // While the scene is being cleared every object goes anyway, so requests are dropped.
  if (object.destroyQueued_ || object.destroyed_ || clearing_) return;
  if (delay > 0.0) {
    const double at = Time::time() + delay;
    if (object.destroyAt_ < 0.0) timedDestroys_.push_back(&object);
    // A negative destroyAt_ means no timer is set. The earliest request wins: after a delay of 5
    // seconds, one of 2 brings the end forward, and a later one of 9 changes nothing.
    if (object.destroyAt_ < 0.0 || at < object.destroyAt_) object.destroyAt_ = at;
    return;
  }
  // Only queued: the object stays valid until ProcessDestroys runs near the end of the frame.
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) {
  ++scene_.batchDepth_;
}

Scene::Batch::~Batch() {
  // Batches nest, and only the outermost one wakes what was gathered.
  if (--scene_.batchDepth_ > 0) return;
  std::vector<GameObject*> objects;
  objects.swap(scene_.batchObjects_);
  // Cleared first: a hook below may open a batch of its own that touches these objects again.
  for (GameObject* object : objects) object->inBatch_ = false;
  for (GameObject* object : objects) {
    if (object->destroyQueued_ || object->destroyed_) continue;
    if (object->activeInHierarchy_) {
      scene_.WakeTree(*object);
    } else {
      // An inactive object may still hold live components or sequences begun during the build;
      // this stops them.
      scene_.SleepTree(*object);
    }
  }
}

// ---------------------------------------------------------------- lifecycle

void Scene::WakeTree(GameObject& object) {
  // May be called again on a tree that is partly awake: the awoken_ and live_ flags keep Awake and
  // OnEnable from running twice, so a batch may list both a parent and its child.
  if (!object.activeInHierarchy_ || object.destroyQueued_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;  // a hook switched its own object off: the rest wake later
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      // Set before the hook, so a nested WakeTree does not call Awake again.
      c.awoken_ = true;
      c.Awake();
      if (!object.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
      EnableComponent(c);
    } else if (!c.enabled_ && c.live_) {
      DisableComponent(c);  // switched off inside a batch
    }
  }
  // Children come after the object's own components, so a parent has woken before they do.
  for (size_t i = 0; i < object.children_.size(); ++i) WakeTree(*object.children_[i]);
}

void Scene::SleepTree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) DisableComponent(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) SleepTree(*object.children_[i]);
}

void Scene::EnableComponent(Component& c) {
  if (c.live_ || c.destroyed_) return;
  // All bookkeeping is done before OnEnable, so a component that switches itself off in that hook
  // is undone cleanly by DisableComponent.
  c.live_ = true;
  RegisterUpdate(c);
  // A component switched off and on again before its Start is still in the queue and must not
  // enter twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
  c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
  // One started before it went live (in Awake, or while its template was built) stops all the same.
  StopAllSequences(c);
  if (!c.live_) return;
  // Cleared before OnDisable, so a nested call returns early and the hook runs once.
  c.live_ = false;
  UnregisterUpdate(c);
  c.OnDisable();
}

void Scene::RegisterUpdate(Component& c) {
  if (c.wantsUpdate_ && c.updateSlot_ < 0) {
    std::vector<Component*>& list = UpdateListOf(c);
    // The slot remembers the component's index, so removal needs no search; -1 means not listed.
    c.updateSlot_ = static_cast<int32_t>(list.size());
    list.push_back(&c);
  }
  if (c.wantsFixedUpdate_ && c.fixedSlot_ < 0) {
    c.fixedSlot_ = static_cast<int32_t>(fixedUpdaters_.size());
    fixedUpdaters_.push_back(&c);
  }
}

std::vector<Component*>& Scene::UpdateListOf(const Component& c) {
  // Registering and removing both choose the list here, so updatesOnlyWhenDrawn_ must not change
  // while the component is listed, or the slot would point into the wrong list.
  return c.updatesOnlyWhenDrawn_ ? pictureUpdaters_ : updaters_;
}

void Scene::UnregisterUpdate(Component& c) {
  if (c.updateSlot_ >= 0) {
    // A null is left instead of erasing: a pass may be walking the list, and the slots of later
    // components must stay right.
    UpdateListOf(c)[c.updateSlot_] = nullptr;
    c.updateSlot_ = -1;
    ++updaterHoles_;
  }
  if (c.fixedSlot_ >= 0) {
    fixedUpdaters_[c.fixedSlot_] = nullptr;
    c.fixedSlot_ = -1;
    ++updaterHoles_;
  }
}

void Scene::CompactUpdaters() {
  if (updaterHoles_ == 0) return;
  // Closes the holes in order and renumbers the slots: [A, null, B] becomes [A, B], with B's slot
  // going from 2 to 1. Must not run while an update pass is walking these lists.
  auto compact = [](std::vector<Component*>& list, int32_t Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->*slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  compact(updaters_, &Component::updateSlot_);
  compact(pictureUpdaters_, &Component::updateSlot_);
  compact(fixedUpdaters_, &Component::fixedSlot_);
  updaterHoles_ = 0;
}

void Scene::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Start may enable further components; they join the next round of this loop.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // Cleared even when Start is skipped below, so a component switched off before its turn is
      // queued again when it is next enabled.
      c->startQueued_ = false;
      if (!c->live_ || c->started_) continue;
      c->started_ = true;
      c->Start();
    }
    if (pendingStart_.empty()) {
      batch.clear();
      pendingStart_.swap(batch);  // keep the capacity for the next frame
      break;
    }
  }
}

void Scene::DestroyTree(GameObject& object) {
  // Set before any hook runs, so Destroy calls on this object from those hooks do nothing.
  object.destroyed_ = true;
  // A hook below may move children that are not torn down yet out of this list.
  // Children torn down earlier in this frame's sweep are already done and only wait to be unlinked.
  for (size_t i = object.children_.size(); i-- > 0;)
    if (i < object.children_.size() && !object.children_[i]->destroyed_) DestroyTree(*object.children_[i]);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    // A component that never had its Awake gets no OnDestroy either.
    if (c.awoken_) c.OnDestroy();
    StopAllSequences(c);
    // With `all` set the empty name is ignored and every schedule of the component ends.
    CancelSchedule(c, {}, true);
    UnregisterUpdate(c);
    // The queue holds raw pointers, and this component is about to be freed.
    if (c.startQueued_) std::erase(pendingStart_, &c);
  }
  // Replaced by null, not erased, because ProcessDestroys may be walking the list by index.
  if (object.destroyAt_ >= 0.0)
    std::replace(timedDestroys_.begin(), timedDestroys_.end(), &object, static_cast<GameObject*>(nullptr));
  if (object.destroyQueued_ && !object.leavingList_)
    std::replace(destroyQueue_.begin(), destroyQueue_.end(), &object, static_cast<GameObject*>(nullptr));
  object.destroyQueued_ = true;
  // Listeners hear of an object after its components are torn down but before it is freed,
  // children ahead of their parent.
  for (size_t i = 0; i < destroyListeners_.size(); ++i)
    if (destroyListeners_[i].id != 0) destroyListeners_[i].notify(object);
}

void Scene::DestroyNow(GameObject& object) {
  // The whole tree gets its OnDisable calls before the first OnDestroy.
  SleepTree(object);
  DestroyTree(object);
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  // Looked up only after the hooks have run, since they may have changed the list; erasing the
  // entry frees the object.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != list.end()) list.erase(it);
}

void Scene::ProcessDestroys() {
  // Timers that are due feed the ordinary queue first, so both kinds of destruction share the
  // steps below.
  if (!timedDestroys_.empty()) {
    for (size_t i = 0; i < timedDestroys_.size(); ++i) {
      GameObject* o = timedDestroys_[i];
      if (!o || o->destroyAt_ > Time::time()) continue;
      timedDestroys_[i] = nullptr;
      o->destroyAt_ = -1.0;
      Destroy(*o);
    }
    std::erase(timedDestroys_, nullptr);
  }
  // Every hook runs first, in the order the objects were queued (a hook may queue more; they join
  // this round); then each parent's list is swept once. Erasing one by one from a list of thousands
  // (the factory's parked roll parts) would shift the rest of the list for every object.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    GameObject* o = destroyQueue_[i];
    // A null entry was torn down as part of an ancestor's tree earlier in this round and is freed
    // with it.
    if (!o) continue;
    destroyQueue_[i] = nullptr;
    o->leavingList_ = true;  // its own queue entry is cleared above: DestroyTree need not look for it
    SleepTree(*o);
    DestroyTree(*o);
    destroyedBatch_.push_back(o);
  }
  destroyQueue_.clear();
  UnlinkDestroyedBatch();
}

void Scene::UnlinkDestroyedBatch() {
  for (GameObject* o : destroyedBatch_) {
    GameObject* parent = o->parent_;
    bool& listed = parent ? parent->childrenSwept_ : rootsSwept_;
    // Many objects may share a parent; the flag puts its list in sweptLists_ once.
    if (listed) continue;
    listed = true;
    sweptLists_.push_back(parent ? &parent->children_ : &roots_);
  }
  // Released, not freed: an object may still hold a later one of the batch among its children.
  for (auto* list : sweptLists_) {
    size_t kept = 0;
    for (auto& child : *list) {
      if (child->leavingList_) {
        static_cast<void>(child.release());
      } else {
        if (&(*list)[kept] != &child) (*list)[kept] = std::move(child);
        // Survivors move down over the gaps in their old order: [A, dying B, C] becomes [A, C].
        ++kept;
      }
    }
    list->resize(kept);
  }
  sweptLists_.clear();
  rootsSwept_ = false;
  // The flags are reset before anything is freed, because a parent may itself be in the batch.
  for (GameObject* o : destroyedBatch_)
    if (o->parent_) o->parent_->childrenSwept_ = false;
  // Freed in the order they were queued, as one at a time would.
  for (GameObject* o : destroyedBatch_) delete o;
  destroyedBatch_.clear();
}

void Scene::ClearEverything() {
  // Makes Destroy do nothing during the teardown. Roots go last to first, and one created by a
  // hook on the way is caught by the same loop.
  clearing_ = true;
  while (!roots_.empty()) DestroyNow(*roots_.back());
  // What is left in these lists refers to objects already freed. Frame systems and destroy
  // listeners are not touched, so they outlive a reload.
  destroyQueue_.clear();
  timedDestroys_.clear();
  pendingStart_.clear();
  sequences_.clear();
  endOfFrameWaiters_ = 0;
  schedules_.clear();
  nextScheduleDue_ = std::numeric_limits<double>::infinity();
  updaters_.clear();
  pictureUpdaters_.clear();
  fixedUpdaters_.clear();
  updaterHoles_ = 0;
  clearing_ = false;
}

// ---------------------------------------------------------------- frame

void Scene::Tick(double realDelta) {
  const int steps = Time::BeginFrame(realDelta);
  // Runs before the fixed steps and again after them, so what a fixed step enables is started in
  // time for this frame's Update.
  if (!pendingStart_.empty()) RunPendingStarts();
  for (int s = 0; s < steps; ++s) {
    Time::BeginFixedStep();
    // Counted anew for each step: a component enabled during one step is not visited in that step.
    const size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = fixedUpdaters_[i]; c && c->started_) c->FixedUpdate();
    Time::EndFixedStep();
  }
  if (!pendingStart_.empty()) RunPendingStarts();
  // The length is taken once, so components added by an Update wait for the next frame; those
  // removed leave a null that is skipped.
  const size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = updaters_[i]; c && c->started_) c->Update();
  if (Services::Drawn()) {
    const size_t drawn = pictureUpdaters_.size();
    for (size_t i = 0; i < drawn; ++i)
      if (Component* c = pictureUpdaters_[i]; c && c->started_) c->Update();
  }
  RunSequences(false);
  RunSchedules();
  RunFrameSystems();
  // The second pass resumes only end-of-frame waiters, after the frame systems have done their
  // work.
  RunSequences(true);
  if (!timedDestroys_.empty() || !destroyQueue_.empty()) ProcessDestroys();
  CompactUpdaters();
  if (pendingReload_) {
    // Taken out first, so a ReloadAsync call made while the content loads gets an operation of its
    // own for a later Tick. The reload comes last, when no pass is using the lists it clears.
    auto op = std::move(pendingReload_);
    ClearEverything();
    Load();
    op->isDone = true;
  }
}

int Scene::AddFrameSystem(std::function<void()> system) {
  const int id = nextFrameSystemId_++;
  (runningFrameSystems_ ? addedFrameSystems_ : frameSystems_).push_back(FrameSystem{id, std::move(system)});
  return id;
}

void Scene::RemoveFrameSystem(int id) {
  // 0 marks a removed system, so it must never be accepted as an id.
  if (id <= 0) return;
  // One added during the current pass has not run yet and can be erased outright.
  std::erase_if(addedFrameSystems_, [id](const FrameSystem& s) { return s.id == id; });
  if (!runningFrameSystems_) {
    std::erase_if(frameSystems_, [id](const FrameSystem& s) { return s.id == id; });
    return;
  }
  // It may be the one running: keep its function alive until the pass is over.
  for (FrameSystem& s : frameSystems_)
    if (s.id == id) s.id = 0;
}

int Scene::AddDestroyListener(std::function<void(GameObject&)> listener) {
  const int id = nextDestroyListenerId_++;
  destroyListeners_.push_back(DestroyListener{id, std::move(listener)});
  return id;
}

void Scene::RemoveDestroyListener(int id) {
  // Only marked, never erased: it may be the listener running right now.
  for (DestroyListener& l : destroyListeners_)
    if (l.id == id && id > 0) l.id = 0;
}

void Scene::RunFrameSystems() {
  // While this is set, new systems wait in a separate list, since growing frameSystems_ would move
  // the function that is running.
  runningFrameSystems_ = true;
  for (FrameSystem& s : frameSystems_)
    if (s.id != 0) s.run();
  runningFrameSystems_ = false;
  std::erase_if(frameSystems_, [](const FrameSystem& s) { return s.id == 0; });
  if (addedFrameSystems_.empty()) return;
  for (FrameSystem& s : addedFrameSystems_) frameSystems_.push_back(std::move(s));
  addedFrameSystems_.clear();
}

// ---------------------------------------------------------------- sequences

SequenceId Scene::StartSequence(Component& owner, Sequence sequence) {
  // An id of 0 tells the caller that nothing was started.
  if (!sequence.valid()) return 0;
  const GameObject& object = owner.gameObject();
  if (owner.destroyed_ || !object.activeInHierarchy()) {
    Log::Error("Sequence not started: " + object.name() + " is inactive or being destroyed");
    return 0;
  }
  if (!owner.enabled_) {
    Log::Error("Sequence not started: a component of " + object.name() + " is disabled");
    return 0;
  }
  const Sequence::Handle handle = sequence.release();
  const SequenceId id = nextSequenceId_++;
  // Listed before its first run, so code inside the sequence can already stop it through its
  // owner.
  sequences_.push_back(SequenceEntry{&owner, handle, handle, id, Time::frameCount(), 0.0, nullptr, nullptr,
                                     WaitKind::None, false});
  ++owner.liveSequences_;
  // Runs at once to its first wait; the per-frame pass looks at it again from the next frame on.
  const size_t index = sequences_.size() - 1;
  // False means it was stopped during its first run and is already torn down; the id is returned
  // all the same.
  if (!Resume(handle, handle)) return id;
  if (handle.done()) {
    KillSequence(sequences_[index]);
  } else {
    NoteWait(sequences_[index]);
  }
  return id;
}

void Scene::NoteWait(SequenceEntry& entry) {
  // A sequence may be waiting on a child sequence, and so on down; the innermost one holds the
  // real wait and is the one to resume.
  Sequence::Handle leaf = entry.handle;
  while (leaf.promise().wait.kind == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
  const WaitState& wait = leaf.promise().wait;
  // The old wait leaves the count before the new one joins it, so the end-of-frame pass can trust
  // zero to mean nobody waits.
  if (entry.kind == WaitKind::EndOfFrame) --endOfFrameWaiters_;
  entry.leaf = leaf;
  entry.kind = wait.kind;
  entry.frame = Time::frameCount();
  entry.deadline = wait.deadline;
  entry.test = wait.test;
  entry.context = wait.context;
  if (entry.kind == WaitKind::EndOfFrame) ++endOfFrameWaiters_;
  const bool timed = entry.kind == WaitKind::ScaledSeconds || entry.kind == WaitKind::RealSeconds;
  // Comparing with NaN is never true, so such a wait would never end; a deadline of 0 is already
  // due.
  if (timed && std::isnan(entry.deadline)) {
    Log::Error("a sequence on " + entry.owner->gameObject().name() +
               " waits NaN seconds; it goes on next frame");
    entry.deadline = 0.0;
  }
}

bool Scene::Resume(Sequence::Handle root, Sequence::Handle leaf) {
  // A running coroutine must not be destroyed, so KillSequence finds it on this stack and only
  // marks it. If A starts B and B stops A, A is torn down here once it gives control back.
  running_.push_back(Running{root, false});
  leaf.resume();
  const bool killed = running_.back().killed;
  running_.pop_back();
  if (killed) root.destroy();
  return !killed;
}

void Scene::KillSequence(SequenceEntry& entry) {
  if (entry.dead) return;
  entry.dead = true;
  // The entry stays in the list, empty, until RunSequences erases it; loops that hold an index
  // rely on that.
  sequencesDirty_ = true;
  --entry.owner->liveSequences_;
  if (entry.kind == WaitKind::EndOfFrame) --endOfFrameWaiters_;
  entry.kind = WaitKind::None;
  entry.leaf = {};
  // Taken out first: the teardown below runs locals' destructors, which may start or stop sequences.
  Sequence::Handle handle = std::exchange(entry.handle, {});
  for (Running& r : running_) {
    if (r.root != handle) continue;
    r.killed = true;  // torn down by whoever resumed it, once it has returned control
    return;
  }
  handle.destroy();
}

void Scene::StopSequence(Component& owner, SequenceId id) {
  if (owner.liveSequences_ == 0) return;
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].id == id && sequences_[i].owner == &owner) return KillSequence(sequences_[i]);
}

void Scene::StopAllSequences(Component& owner) {
  // The live count ends the search early, as soon as the owner's last sequence is stopped.
  for (size_t i = 0; i < sequences_.size() && owner.liveSequences_ > 0; ++i)
    if (sequences_[i].owner == &owner && !sequences_[i].dead) KillSequence(sequences_[i]);
}

bool Scene::IsSequenceRunning(const Component& owner, SequenceId id) const {
  for (const SequenceEntry& e : sequences_)
    if (e.id == id && e.owner == &owner) return !e.dead;
  return false;
}

namespace {
bool IsDue(const WaitKind kind, double deadline, bool (*test)(void*), void* context) {
  switch (kind) {
    case WaitKind::None:  // something the scene does not know: look again every frame
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledSeconds:
      return Time::time() >= deadline;
    case WaitKind::RealSeconds:
      return Time::unscaledTime() >= deadline;
    case WaitKind::Predicate:
      // This calls outside code, which may start or stop sequences before it returns.
      return test(context);
    // End-of-frame waits have their own pass, and a wait on a child is followed to its leaf by
    // NoteWait.
    default:
      return false;
  }
}
}  // namespace

void Scene::RunSequences(bool endOfFrame) {
  if (endOfFrame && endOfFrameWaiters_ == 0) return;
  const uint64_t frame = Time::frameCount();
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    const SequenceEntry& e = sequences_[i];
    if (e.dead) continue;
    if (endOfFrame) {
      if (e.kind != WaitKind::EndOfFrame) continue;
    } else if (e.frame >= frame || !IsDue(e.kind, e.deadline, e.test, e.context)) {
      continue;
    }
    if (sequences_[i].dead) continue;  // a waiting condition stopped it
    const Sequence::Handle root = sequences_[i].handle;
    const Sequence::Handle leaf = sequences_[i].leaf;
    // If the sequence suspends without setting a new wait, this None remains and it is looked at
    // again next frame.
    leaf.promise().wait.kind = WaitKind::None;
    if (!Resume(root, leaf)) continue;
    if (root.done()) {
      KillSequence(sequences_[i]);
    } else {
      NoteWait(sequences_[i]);
    }
  }
  if (sequencesDirty_) {
    std::erase_if(sequences_, [](const SequenceEntry& e) { return e.dead; });
    sequencesDirty_ = false;
  }
}

// ---------------------------------------------------------------- schedules

void Scene::AddSchedule(Component& owner, std::string_view name, double delay, double period,
                        std::function<void()> method) {
  if (owner.destroyed_) return;
  // Negative delays and periods become 0, and a period of 0 means the method runs once.
  schedules_.push_back(ScheduleEntry{&owner, std::string(name), Time::time() + std::max(0.0, delay),
                                     std::max(0.0, period), std::move(method), false});
  nextScheduleDue_ = std::min(nextScheduleDue_, schedules_.back().due);
  ++owner.liveSchedules_;
}

bool Scene::IsScheduled(const Component& owner, std::string_view name) const {
  for (const ScheduleEntry& e : schedules_)
    if (!e.dead && e.owner == &owner && e.name == name) return true;
  return false;
}

void Scene::CancelSchedule(Component& owner, std::string_view name, bool all) {
  for (size_t i = 0; i < schedules_.size() && owner.liveSchedules_ > 0; ++i) {
    ScheduleEntry& e = schedules_[i];
    if (!e.dead && e.owner == &owner && (all || e.name == name)) EndSchedule(e);
  }
}

// Leaves nextScheduleDue_ alone: at worst it is too early, which costs one extra look through the
// list.
void Scene::EndSchedule(ScheduleEntry& entry) {
  entry.dead = true;
  --entry.owner->liveSchedules_;
  schedulesDirty_ = true;
}

void Scene::RunSchedules() {
  const double now = Time::time();
  // Most frames nothing is due: the soonest due time says so without a look at each.
  if (now < nextScheduleDue_) return;
  // Rebuilt during the pass from the entries that remain and from schedules the methods add.
  nextScheduleDue_ = std::numeric_limits<double>::infinity();
  const size_t n = schedules_.size();
  for (size_t i = 0; i < n; ++i) {
    ScheduleEntry& e = schedules_[i];
    if (e.dead) continue;
    if (e.due > now) {
      nextScheduleDue_ = std::min(nextScheduleDue_, e.due);
      continue;
    }
    const bool repeating = e.period > 0.0;
    // Moved out, so the function stays alive while it runs even if the list grows or its own entry
    // ends.
    std::function<void()> method = std::move(e.method);
    if (repeating) {
      // Counted from the old due time, so late frames cause no drift. Due at 1.0 with period 0.5,
      // a run at 2.2 sets 1.5, and the missed turns follow one per frame.
      e.due += e.period;
    } else {
      // Ended before the call, so inside its own method a one-time schedule no longer counts as
      // scheduled and may be added anew.
      EndSchedule(e);
    }
    try {
      method();
    } catch (const std::exception& error) {
      EndFaultySchedule(i, error.what());
      continue;
    } catch (...) {
      EndFaultySchedule(i, "unknown exception");
      continue;
    }
    ScheduleEntry& after = schedules_[i];  // the method may have added schedules and moved the list
    // A method that cancelled its own schedule leaves the entry dead, and its function is not put
    // back.
    if (repeating && !after.dead) {
      after.method = std::move(method);
      nextScheduleDue_ = std::min(nextScheduleDue_, after.due);
    }
  }
  if (schedulesDirty_) {
    std::erase_if(schedules_, [](const ScheduleEntry& e) { return e.dead; });
    schedulesDirty_ = false;
  }
}

// A fault in one method ends that schedule, not the game.
void Scene::EndFaultySchedule(size_t index, const char* what) {
  ScheduleEntry& e = schedules_[index];
  Log::Error("scheduled method " + e.name + " on " + e.owner->gameObject().name() +
             " ended by an exception: " + what);
  // A one-time schedule was ended before its method ran; ending it again would lower the owner's
  // count twice.
  if (!e.dead) EndSchedule(e);
}

}  // namespace lumora
