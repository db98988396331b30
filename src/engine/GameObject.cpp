/*
 * Keeps the object tree and its activity flags in step, and asks the scene to wake or sleep a
 * subtree when its effective activity changes. Each object is owned by one list, either its
 * parent's children or the scene's roots, and reparenting moves that ownership. Flags are
 * refreshed first and hooks follow, or the object is added to the scene's batch if one is open.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace lumora {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

GameObject& GameObject::CreateChild(std::string name) {
  return scene_.CreateObject(std::move(name), this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under our own subtree
  if (destroyed_ || (newParent && newParent->destroyed_)) {
    // It would be freed without its teardown, or live on half torn down.
    Log::Error("SetParent refused: " + name_ + " or its new parent is being destroyed");
    return;
  }
  // The world pose has to be read before the parent changes, since it depends on the old one.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  // Looked for from the end: pools hand back the object they took in last, and the factory keeps
  // thousands of parked parts in one list.
  auto it = std::find_if(from.rbegin(), from.rend(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out first, so the erase removes an empty pointer and this object survives
  // it.
  std::unique_ptr<GameObject> self = std::move(*it);
  // A reverse iterator's base lies one past its element, hence the step: for the last of 5
  // entries, base is 5 and the stepped one is 4.
  from.erase(std::next(it).base());
  parent_ = newParent;
  auto& to = parent_ ? parent_->children_ : scene_.roots_;
  to.push_back(std::move(self));
  transform_.Invalidate();
  if (worldPositionStays) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
  }
  const bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (wasActive != activeInHierarchy_) ApplyActivity();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  // An object queued for destruction still gets its flags updated, but no wake or sleep hooks from
  // here.
  if (wasActive != activeInHierarchy_ && !destroyQueued_) ApplyActivity();
}

void GameObject::ApplyActivity() {
  if (scene_.batchDepth_ > 0) return scene_.AddToBatch(*this);
  if (activeInHierarchy_) {
    scene_.WakeTree(*this);
  } else {
    scene_.SleepTree(*this);
  }
}

// Parents are settled before children, because each child reads its parent's fresh flag. An active
// child under an inactive parent comes out inactive.
void GameObject::RefreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

// On an active object outside a batch, Awake runs before AddComponent returns, so fields set on
// the returned reference come too late for it.
void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  c.OnAttached();
  if (destroyed_) {
    c.destroyed_ = true;
    Log::Error("component added to " + name_ + " while it is being destroyed: it never runs");
    return;
  }
  if (scene_.batchDepth_ > 0) return scene_.AddToBatch(*this);
  if (!activeInHierarchy_ || destroyQueued_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled or destroyed the component or deactivated the object, so all three are
  // checked again.
  if (c.enabled_ && !c.destroyed_ && activeInHierarchy_) scene_.EnableComponent(c);
}

// An empty path gives this object itself. Among siblings of the same name the first one is
// followed, with no return to the others if the rest of the path fails there.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == head) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

}  // namespace lumora
