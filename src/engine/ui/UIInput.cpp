#include "engine/ui/UIInput.h"

#include <algorithm>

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
  if (!o.activeInHierarchy()) return;
  if (TakesFinger(o) && UIRectOf(o).Contains(p)) top = &o;
  for (const auto& child : o.children()) HitWalk(*child, p, top);
}

template <class T, class F>
void ForEachLive(const GameObject& o, F&& f) {
  if (!o.activeInHierarchy()) return;
  if (T* t = o.GetComponent<T>()) f(t);
  for (const auto& child : o.children()) ForEachLive<T>(*child, f);
}

template <class T, class F>
void ForEachAnywhere(const GameObject& o, F&& f) {
  if (T* t = o.GetComponent<T>()) f(t);
  for (const auto& child : o.children()) ForEachAnywhere<T>(*child, f);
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
    pressedButton_ = hit.button;
    return true;
  }
  if (hit.handler) {
    heldHandler_ = hit.handler;
    if (heldHandler_->onPointerDown) heldHandler_->onPointerDown(p);
    return true;
  }
  return hit.object != nullptr;
}

void UIInput::PointerMove(Vec2 p) {
  if (!down_) return;
  const Vec2 delta = p - last_;
  last_ = p;
  if (heldHandler_ && heldHandler_->isActiveAndEnabled() && heldHandler_->onDrag) heldHandler_->onDrag(p, delta);
}

void UIInput::PointerUp(Vec2 p) {
  if (!down_) return;
  down_ = false;
  if (pressedButton_) {
    Button* pressed = pressedButton_;
    pressedButton_ = nullptr;
    const Hit hit = HitTest(p);
    if (hit.button == pressed && pressed->interactable && pressed->gameObject().activeInHierarchy())
      pressed->Click();
  }
  if (heldHandler_) {
    PointerHandler* held = heldHandler_;
    heldHandler_ = nullptr;
    if (held->onPointerUp) held->onPointerUp(p);
  }
}

void UIInput::Reset() {
  down_ = false;
  pressedButton_ = nullptr;
  heldHandler_ = nullptr;
}

Button* UIInput::FindButton(Scene& scene, std::string_view name) {
  Button* found = nullptr;
  for (const auto& root : scene.roots())
    ForEachAnywhere<Button>(*root, [&](Button* b) {
      // A shown button wins over a hidden one of the same name.
      if (b->driverName == name && (!found || (!found->gameObject().activeInHierarchy() &&
                                               b->gameObject().activeInHierarchy())))
        found = b;
    });
  return found;
}

PointerHandler* UIInput::FindHandler(Scene& scene, std::string_view name) {
  PointerHandler* found = nullptr;
  for (const auto& root : scene.roots())
    ForEachAnywhere<PointerHandler>(*root, [&](PointerHandler* h) {
      if (h->driverName == name && (!found || (!found->gameObject().activeInHierarchy() &&
                                               h->gameObject().activeInHierarchy())))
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
