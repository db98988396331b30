/*
 * Turns finger positions into button clicks and touch-handler callbacks. A press hit-tests the
 * canvases and remembers one target, moves go to the held handler, and an up or a cancel ends the
 * gesture. A destroy listener, registered for as long as this object lives, clears the remembered
 * pointers. The static lookups at the end take no part in the gesture and read the scene's UI
 * tables instead.
 */
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <utility>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace lumora {
namespace {

// An Image or Text counts only while it is enabled and a raycast target; a Button or
// PointerHandler takes the finger whatever its own enabled state.
bool TakesFinger(const GameObject& o) {
  if (const auto* img = o.GetComponent<Image>(); img && img->raycastTarget && img->enabled()) return true;
  if (const auto* txt = o.GetComponent<Text>(); txt && txt->raycastTarget && txt->enabled()) return true;
  return o.GetComponent<Button>() || o.GetComponent<PointerHandler>();
}

// Depth-first draw order; the last match is the topmost.
void HitWalk(GameObject& o, Vec2 p, GameObject*& top) {
  if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
  // The children are walked even when the point misses this object, so a child reaching outside
  // its parent's rectangle can still be hit.
  if (TakesFinger(o) && UIRectOf(o).Contains(p)) top = &o;
  for (const auto& child : o.children()) HitWalk(*child, p, top);
}

// A menu destroyed and rebuilt in one frame is still in the scene until the frame ends: skip the old one.
bool Live(const GameObject& o) {
  return o.activeInHierarchy() && !UiTables::InDestroyedTree(o);
}

// The kind must name the table that holds T: the tables store plain Component pointers and the
// cast below is unchecked.
template <class T>
T* FindNamed(Scene& scene, UiTables::Kind kind, std::string_view name) {
  const std::vector<Component*>* named = scene.uiTables().Named(kind, name);
  if (!named) return nullptr;
  T* found = nullptr;
  for (Component* c : *named) {
    if (UiTables::InDestroyedTree(c->gameObject())) continue;
    // A shown part wins over a hidden one of the same name.
    if (!found || (!found->gameObject().activeInHierarchy() && c->gameObject().activeInHierarchy()))
      found = static_cast<T*>(c);
  }
  return found;
}

template <class T>
void CollectNamed(Scene& scene, UiTables::Kind kind, std::vector<T*>& out) {
  for (Component* c : scene.uiTables().All(kind))
    if (Live(c->gameObject())) out.push_back(static_cast<T*>(c));
}

}  // namespace

UIInput::UIInput(Scene& scene) : scene_(scene) {
  destroyListener_ = scene_.AddDestroyListener([this](GameObject& object) {
    if (pressedButton_ && &pressedButton_->gameObject() == &object) pressedButton_ = nullptr;
    if (heldHandler_ && &heldHandler_->gameObject() == &object) heldHandler_ = nullptr;
  });
}

UIInput::~UIInput() {
  // The listener captures this, so it must not outlive the object.
  scene_.RemoveDestroyListener(destroyListener_);
}

UIInput::Hit UIInput::HitTest(Vec2 p) const {
  GameObject* top = nullptr;
  // Canvases come back to front and share one result, so a hit in a later canvas replaces one from
  // an earlier canvas.
  for (Canvas* canvas : scene_.uiTables().Canvases())
    if (canvas->gameObject().activeInHierarchy()) HitWalk(canvas->gameObject(), p, top);
  Hit hit;
  hit.object = top;
  // The topmost object is often a label or image inside a button, so the nearest ancestor that
  // reacts is taken. An object carrying both parts yields its button.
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
  // A second press without an up drops the earlier target, with no up or cancel callback for it.
  Reset();
  down_ = true;
  last_ = p;
  const Hit hit = HitTest(p);
  if (hit.button) {
    pressedButton_ = hit.button;
    return true;
  }
  if (hit.handler) {
    // Stored before the callback, so anything that clears the field during the callback is not
    // overwritten afterwards.
    heldHandler_ = hit.handler;
    if (hit.handler->onPointerDown) hit.handler->onPointerDown(p);
    return true;
  }
  return hit.object != nullptr;
}

void UIInput::PointerMove(Vec2 p) {
  if (!down_) return;
  const Vec2 delta = p - last_;
  // Updated even when the handler is disabled: with moves at x 10, 14 and 20 and the handler off
  // at 14, the last drag reports 6, not 10.
  last_ = p;
  PointerHandler* held = heldHandler_;
  if (held && held->isActiveAndEnabled() && held->onDrag) held->onDrag(p, delta);
}

void UIInput::PointerUp(Vec2 p) {
  if (!down_) return;
  down_ = false;
  // The field is emptied before Click runs. A click needs the release to land on the pressed
  // button, so sliding off and back still clicks.
  if (Button* pressed = std::exchange(pressedButton_, nullptr)) {
    Button* button = HitTest(p).button;
    if (button == pressed && button->interactable && button->enabled()) button->Click();
  }
  // The up ends the gesture even for a target hidden meanwhile, so it can settle.
  if (PointerHandler* held = std::exchange(heldHandler_, nullptr); held && held->onPointerUp)
    held->onPointerUp(p);
}

void UIInput::PointerCancel() {
  if (!down_) return;
  down_ = false;
  pressedButton_ = nullptr;
  PointerHandler* held = std::exchange(heldHandler_, nullptr);
  if (!held) return;
  // A handler with no cancel callback gets an ordinary up instead, so its gesture still ends.
  if (held->onPointerCancel) {
    held->onPointerCancel(last_);
  } else if (held->onPointerUp) {
    held->onPointerUp(last_);
  }
}

Button* UIInput::PressedButton() const {
  return down_ ? pressedButton_ : nullptr;
}

void UIInput::Reset() {
  down_ = false;
  pressedButton_ = nullptr;
  heldHandler_ = nullptr;
}

Button* UIInput::FindButton(Scene& scene, std::string_view name) {
  return FindNamed<Button>(scene, UiTables::Kind::Button, name);
}

PointerHandler* UIInput::FindHandler(Scene& scene, std::string_view name) {
  return FindNamed<PointerHandler>(scene, UiTables::Kind::Handler, name);
}

void UIInput::CollectButtons(Scene& scene, std::vector<Button*>& out) {
  CollectNamed(scene, UiTables::Kind::Button, out);
}

void UIInput::CollectLabels(Scene& scene, std::vector<Text*>& out) {
  // Entries the caller already had in the list are kept; only those appended here are filtered.
  const size_t from = out.size();
  CollectNamed(scene, UiTables::Kind::Label, out);
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                           [](const Text* t) { return !t->enabled(); }),
            out.end());
}

void UIInput::CollectHandlers(Scene& scene, std::vector<PointerHandler*>& out) {
  CollectNamed(scene, UiTables::Kind::Handler, out);
}

}  // namespace lumora
