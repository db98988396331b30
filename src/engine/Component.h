#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Sequence.h"

namespace lumora {

class GameObject;
class Scene;
class Transform;

// Base of everything that lives on a scene object. The scene calls the hooks in engine order:
// Awake once when the object first becomes active, OnEnable/OnDisable on every activity change,
// Start once before the first Update, Update every frame, FixedUpdate every fixed step, OnDestroy last.
// Hooks are public so the scene can tell at compile time which ones a type overrides.
// One address per component type: what a component's exact type is matched by.
template <class T>
inline constexpr char kTypeTag = 0;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called once when the component is put on its object, before any other hook: for parts that enter
  // their scene's tables.
  virtual void OnAttached() {}

  GameObject& gameObject() const { return *owner_; }
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  // Timed sequences belong to this component: disabling or destroying it destroys them, and a disabled
  // component or an inactive object cannot start one (refused with a log line, returns 0).
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  bool IsSequenceRunning(SequenceId id) const;
  bool HasRunningSequences() const { return liveSequences_ > 0; }

  // Scheduled methods by name, on scaled time. They keep running while the component is disabled and
  // end when it is destroyed; a method that throws ends its own schedule with a log line.
  void Schedule(std::string_view name, double delay, std::function<void()> method);
  void ScheduleRepeating(std::string_view name, double delay, double period, std::function<void()> method);
  bool IsScheduled(std::string_view name) const;
  void CancelSchedule(std::string_view name);
  void CancelAllSchedules();

 protected:
  // For parts whose Update only changes the picture (labels held upright, effects that drift): the scene
  // calls it only while something draws. Called from the constructor, before the part goes live.
  void UpdateOnlyWhenDrawn() { updatesOnlyWhenDrawn_ = true; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  const char* typeTag_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  bool wantsUpdate_ = false;
  bool wantsFixedUpdate_ = false;
  bool updatesOnlyWhenDrawn_ = false;
  int32_t updateSlot_ = -1;
  int32_t fixedSlot_ = -1;
  uint32_t liveSequences_ = 0;
  uint32_t liveSchedules_ = 0;
};

}  // namespace lumora
