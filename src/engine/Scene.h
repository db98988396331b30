#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Sequence.h"
#include "engine/ui/UiTables.h"

namespace lumora {

// The result of an asynchronous scene load; done once the new scene has been built.
struct LoadOperation {
  bool isDone = false;
};

// Owns every object of the running scene and drives one frame at a time:
//   fixed steps (FixedUpdate) -> Update (the picture's own parts last, while something draws) -> due
//   sequences -> due schedules -> frame systems (tweens)
//   -> end-of-frame sequences -> timed and deferred destroys -> a requested reload.
class Scene {
 public:
  using Content = std::function<void(Scene&)>;

  explicit Scene(std::string name = "Main", Content content = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }

  // Builds the content for the first time.
  void Load();
  // Rebuilds the whole scene from its content at the end of the current frame. Every object is
  // destroyed first; process-wide state (static flags of managers) survives.
  std::shared_ptr<LoadOperation> ReloadAsync();
  uint64_t LoadCount() const { return loadCount_; }

  void Tick(double realDelta);

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // Destroyed at the end of the frame (or after `delay` seconds of scaled time).
  void Destroy(GameObject& object, double delay = 0.0);

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // The UI's named parts and canvases.
  UiTables& uiTables() { return uiTables_; }
  const UiTables& uiTables() const { return uiTables_; }
  GameObject* FindRoot(std::string_view name) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Work that runs once a frame after sequences and schedules (the tween engine). Returns an id. A system
  // added while the systems run first runs next frame; one removed while they run does not run again.
  int AddFrameSystem(std::function<void()> system);
  void RemoveFrameSystem(int id);

  // Told about every object as it is torn down, after its children and its own OnDestroy hooks (the
  // tween engine drops tweens that point into it). Returns an id. Removing one only silences it.
  int AddDestroyListener(std::function<void(GameObject&)> listener);
  void RemoveDestroyListener(int id);

  // Builds inside a batch wake up (Awake, OnEnable) only when the outermost batch closes, so a
  // template's components all exist before any of them runs. Activity changes made inside a batch to
  // objects that were already live take effect then too.
  class Batch {
   public:
    explicit Batch(Scene& scene);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Scene& scene_;
  };

  size_t SequenceCount() const { return sequences_.size(); }
  size_t ObjectCount() const;

 private:
  friend class Component;
  friend class GameObject;

  // What a sequence waits for is copied here after each of its runs, so the per-frame pass reads this
  // list alone and touches a sequence's own frame only to resume it.
  struct SequenceEntry {
    Component* owner;
    Sequence::Handle handle;  // the started sequence
    Sequence::Handle leaf;    // the innermost sequence it awaits: the one to resume
    SequenceId id;
    uint64_t frame;  // of its last run: it is looked at again from the next frame on
    double deadline;
    bool (*test)(void*);
    void* context;
    WaitKind kind;
    bool dead;
  };
  struct ScheduleEntry {
    Component* owner;
    std::string name;
    double due;
    double period;  // 0: once
    std::function<void()> method;
    bool dead;
  };
  // A sequence being resumed, innermost last: stopping one of these is left to whoever resumed it.
  struct Running {
    Sequence::Handle root;
    bool killed;
  };
  struct FrameSystem {
    int id;  // 0: removed while the systems ran
    std::function<void()> run;
  };

  // Lifecycle
  void WakeTree(GameObject& object);
  void SleepTree(GameObject& object);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyTree(GameObject& object);
  void DestroyNow(GameObject& object);
  // Takes the objects of destroyedBatch_ out of their parents' lists and frees them in that order.
  void UnlinkDestroyedBatch();
  void RunPendingStarts();
  void RegisterUpdate(Component& c);
  void UnregisterUpdate(Component& c);
  std::vector<Component*>& UpdateListOf(const Component& c);
  void CompactUpdaters();
  void AddToBatch(GameObject& object);

  // Sequences and schedules
  SequenceId StartSequence(Component& owner, Sequence sequence);
  void KillSequence(SequenceEntry& entry);
  bool Resume(Sequence::Handle root, Sequence::Handle leaf);
  void NoteWait(SequenceEntry& entry);
  void StopSequence(Component& owner, SequenceId id);
  void StopAllSequences(Component& owner);
  bool IsSequenceRunning(const Component& owner, SequenceId id) const;
  void RunSequences(bool endOfFrame);
  void AddSchedule(Component& owner, std::string_view name, double delay, double period,
                   std::function<void()> method);
  bool IsScheduled(const Component& owner, std::string_view name) const;
  void CancelSchedule(Component& owner, std::string_view name, bool all);
  void EndSchedule(ScheduleEntry& entry);
  void EndFaultySchedule(size_t index, const char* what);
  void RunSchedules();
  void RunFrameSystems();
  void ProcessDestroys();
  void ClearEverything();

  std::string name_;
  // Before the objects: their parts leave the tables as they are torn down.
  UiTables uiTables_;
  Content content_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  int batchDepth_ = 0;
  std::vector<GameObject*> batchObjects_;
  uint64_t nextInstanceId_ = 1;

  std::vector<Component*> updaters_;
  // Those whose Update only changes the picture, run after the others and only while something draws.
  std::vector<Component*> pictureUpdaters_;
  std::vector<Component*> fixedUpdaters_;
  size_t updaterHoles_ = 0;
  std::vector<Component*> pendingStart_;

  std::vector<SequenceEntry> sequences_;
  SequenceId nextSequenceId_ = 1;
  std::vector<Running> running_;
  size_t endOfFrameWaiters_ = 0;
  bool sequencesDirty_ = false;

  std::vector<ScheduleEntry> schedules_;
  // No schedule is due before this (one ended early may leave it sooner than the truth, never later).
  double nextScheduleDue_ = 0.0;
  bool schedulesDirty_ = false;

  std::vector<GameObject*> destroyQueue_;
  std::vector<GameObject*> timedDestroys_;
  // A frame's torn-down objects, in the order they went, and the child lists they leave: each list is
  // swept once however many of its children go.
  std::vector<GameObject*> destroyedBatch_;
  std::vector<std::vector<std::unique_ptr<GameObject>>*> sweptLists_;
  bool rootsSwept_ = false;

  std::vector<FrameSystem> frameSystems_;
  std::vector<FrameSystem> addedFrameSystems_;
  bool runningFrameSystems_ = false;
  int nextFrameSystemId_ = 1;

  std::shared_ptr<LoadOperation> pendingReload_;
  uint64_t loadCount_ = 0;
  bool clearing_ = false;

  struct DestroyListener {
    int id;  // 0: removed
    std::function<void(GameObject&)> notify;
  };
  std::vector<DestroyListener> destroyListeners_;
  int nextDestroyListenerId_ = 1;
};

}  // namespace lumora
