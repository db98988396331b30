#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace lumora {

class Scene;

// A node of the scene: a name, an active flag, a transform, components and children it owns.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Scene& scene() const { return scene_; }
  // Unique within its scene across reloads, never reused: how outside code refers to an object that may
  // be destroyed in the meantime.
  uint64_t instanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int SiblingIndex() const;

  GameObject& CreateChild(std::string name);
  // Moves this object under `newParent` (nullptr: the scene root); the world pose stays when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = false);
  // Room for `count` children, so objects parked here later move in without allocating.
  void ReserveChildren(size_t count) { children_.reserve(count); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return destroyQueued_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.typeTag_ = &kTypeTag<T>;
    ref.wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ref.wantsFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = Cast<T>(c.get())) return t;
    return nullptr;
  }

  // Depth-first in scene order, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = Cast<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A descendant by a path of names separated by "/".
  GameObject* Find(std::string_view path) const;

 private:
  friend class Scene;
  // A final type is matched by its type alone, which is much cheaper than a cast through the hierarchy.
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return c->typeTag_ == &kTypeTag<T> ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  // Runs the hooks an activity change calls for, now or when the open batch closes.
  void ApplyActivity();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool destroyed_ = false;  // being torn down: nothing built onto it wakes
  bool inBatch_ = false;
  bool leavingList_ = false;    // torn down; leaves its parent's list when the frame's destroys are swept
  bool childrenSwept_ = false;  // its list is already among this sweep's
  double destroyAt_ = -1.0;
  uint64_t instanceId_ = 0;
};

}  // namespace lumora
