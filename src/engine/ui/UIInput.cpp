#include "engine/ui/UIInput.h"

#include <algorithm>
#include <utility>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace lumora {
namespace {

bool TakesFinger(const GameObject& o) {
  if (const auto* img = o.GetComponent<Image>(); img && img->raycastTarget && img->enabled()) return true;
  if (const auto* txt = o.GetComponent<Text>(); txt && txt->raycastTarget && txt->enabled()) return true;
  return o.GetComponent<Button>() || o.GetComponent<PointerHandler>();
}

// Depth-first draw order; the last match is the topmost.
void HitWalk(GameObject& o, Vec2 p, GameObject*& top) {
  if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
  if (TakesFinger(o) && UIRectOf(o).Contains(p)) top = &o;
  for (const auto& child : o.children()) HitWalk(*child, p, top);
}

// A menu destroyed and rebuilt in one frame is still in the scene until the frame ends: skip the old one.
template <class T, class F>
void ForEachLive(const GameObject& o, F&& f) {
  if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
  if (T* t = o.GetComponent<T>()) f(t);
  for (const auto& child : o.children()) ForEachLive<T>(*child, f);
}

template <class T, class F>
void ForEachAnywhere(const GameObject& o, F&& f) {
  if (o.IsBeingDestroyed()) return;
  if (T* t = o.GetComponent<T>()) f(t);
  for (const auto& child : o.children()) ForEachAnywhere<T>(*child, f);
}

GameObject* FindById(GameObject& o, uint64_t id) {
  if (o.instanceId() == id) return &o;
  for (const auto& child : o.children())
    if (GameObject* found = FindById(*child, id)) return found;
  return nullptr;
}

GameObject* FindById(Scene& scene, uint64_t id) {
  if (id == 0) return nullptr;
  for (const auto& root : scene.roots())
    if (GameObject* found = FindById(*root, id)) return found;
  return nullptr;
}

PointerHandler* HandlerById(Scene& scene, uint64_t id) {
  GameObject* o = FindById(scene, id);
  return o ? o->GetComponent<PointerHandler>() : nullptr;
}

std::vector<GameObject*> CanvasesInOrder(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<Canvas>(canvases, false);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> out;
  for (Canvas* c : canvases) out.push_back(&c->gameObject());
  return out;
}

}  // namespace

UIInput::Hit UIInput::HitTest(Vec2 p) const {
  GameObject* top = nullptr;
  for (GameObject* canvas : CanvasesInOrder(scene_)) HitWalk(*canvas, p, top);
  Hit hit;
  hit.object = top;
  for (GameObject* o = top; o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>()) {
      hit.button = b;
      break;
    }
    if (auto* h = o->GetComponent<PointerHandler>()) {
      hit.handler = h;
      break;
    }
  }
  return hit;
}

bool UIInput::PointerDown(Vec2 p) {
  Reset();
  down_ = true;
  last_ = p;
  const Hit hit = HitTest(p);
  if (hit.button) {
    pressedButton_ = hit.button->gameObject().instanceId();
    return true;
  }
  if (hit.handler) {
    heldHandler_ = hit.handler->gameObject().instanceId();
    if (hit.handler->onPointerDown) hit.handler->onPointerDown(p);
    return true;
  }
  return hit.object != nullptr;
}

void UIInput::PointerMove(Vec2 p) {
  if (!down_) return;
  const Vec2 delta = p - last_;
  last_ = p;
  if (!heldHandler_) return;
  PointerHandler* held = HandlerById(scene_, heldHandler_);
  if (held && held->isActiveAndEnabled() && held->onDrag) held->onDrag(p, delta);
}

void UIInput::PointerUp(Vec2 p) {
  if (!down_) return;
  down_ = false;
  if (const uint64_t pressed = std::exchange(pressedButton_, 0)) {
    Button* button = HitTest(p).button;
    if (button && button->gameObject().instanceId() == pressed && button->interactable && button->enabled())
      button->Click();
  }
  if (const uint64_t heldId = std::exchange(heldHandler_, 0)) {
    // The up ends the gesture even for a target hidden meanwhile, so it can settle.
    PointerHandler* held = HandlerById(scene_, heldId);
    if (held && held->onPointerUp) held->onPointerUp(p);
  }
}

void UIInput::PointerCancel() {
  if (!down_) return;
  down_ = false;
  pressedButton_ = 0;
  const uint64_t heldId = std::exchange(heldHandler_, 0);
  PointerHandler* held = heldId ? HandlerById(scene_, heldId) : nullptr;
  if (!held) return;
  if (held->onPointerCancel) {
    held->onPointerCancel(last_);
  } else if (held->onPointerUp) {
    held->onPointerUp(last_);
  }
}

Button* UIInput::PressedButton() const {
  if (!down_) return nullptr;
  GameObject* o = FindById(scene_, pressedButton_);
  return o ? o->GetComponent<Button>() : nullptr;
}

void UIInput::Reset() {
  down_ = false;
  pressedButton_ = 0;
  heldHandler_ = 0;
}

Button* UIInput::FindButton(Scene& scene, std::string_view name) {
  Button* found = nullptr;
  for (const auto& root : scene.roots())
    ForEachAnywhere<Button>(*root, [&](Button* b) {
      // A shown button wins over a hidden one of the same name.
      if (b->driverName == name &&
          (!found || (!found->gameObject().activeInHierarchy() && b->gameObject().activeInHierarchy())))
        found = b;
    });
  return found;
}

PointerHandler* UIInput::FindHandler(Scene& scene, std::string_view name) {
  PointerHandler* found = nullptr;
  for (const auto& root : scene.roots())
    ForEachAnywhere<PointerHandler>(*root, [&](PointerHandler* h) {
      if (h->driverName == name &&
          (!found || (!found->gameObject().activeInHierarchy() && h->gameObject().activeInHierarchy())))
        found = h;
    });
  return found;
}

void UIInput::CollectButtons(Scene& scene, std::vector<Button*>& out) {
  for (const auto& root : scene.roots())
    ForEachLive<Button>(*root, [&](Button* b) {
      if (!b->driverName.empty()) out.push_back(b);
    });
}

void UIInput::CollectLabels(Scene& scene, std::vector<Text*>& out) {
  for (const auto& root : scene.roots())
    ForEachLive<Text>(*root, [&](Text* t) {
      if (!t->driverName.empty() && t->enabled()) out.push_back(t);
    });
}

void UIInput::CollectHandlers(Scene& scene, std::vector<PointerHandler*>& out) {
  for (const auto& root : scene.roots())
    ForEachLive<PointerHandler>(*root, [&](PointerHandler* h) {
      if (!h->driverName.empty()) out.push_back(h);
    });
}

}  // namespace lumora
