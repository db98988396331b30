#include "driver/LayoutCheck.h"

#include <algorithm>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UIInput.h"

namespace lumora {
namespace {

// How far a rectangle may poke out of the safe area, or into another, before it counts: rounding of the
// layout, and edges that merely touch.
constexpr float kSlack = 1.0f;
// A label's glyphs are about this wide per character, and this high, for its font size.
constexpr float kGlyphAdvance = 0.6f;
constexpr float kLineHeight = 1.2f;

bool OnCanvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlapping(const Rect& a, const Rect& b) {
  return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
         std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

bool IsWithin(const GameObject* inner, const GameObject* outer) {
  for (const GameObject* o = inner; o; o = o->parent())
    if (o == outer) return true;
  return false;
}

bool IsAllowed(const std::string& a, const std::string& b) {
  for (const LayoutCheck::Overlap& pair : LayoutCheck::Allowed())
    if ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a)) return true;
  return false;
}

double Area(const Rect& r) {
  return static_cast<double>(std::max(0.0f, r.width)) * static_cast<double>(std::max(0.0f, r.height));
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool CoversScreen(const Rect& r, const Rect& screen) {
  return r.x <= screen.x + kSlack && r.y <= screen.y + kSlack &&
         r.x + r.width >= screen.x + screen.width - kSlack &&
         r.y + r.height >= screen.y + screen.height - kSlack;
}

// Draw order of every shown object (later is on top), and the last full-screen layer that takes the
// finger (a dimmed list or popup): what lies under it is out of sight and out of reach.
struct DrawOrder {
  std::unordered_map<const GameObject*, int> index;
  int topBlocker = -1;
};

void Walk(const GameObject& o, const Rect& screen, DrawOrder& order) {
  if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
  const int index = static_cast<int>(order.index.size());
  order.index[&o] = index;
  if (const auto* image = o.GetComponent<Image>(); image && image->enabled() && image->raycastTarget &&
                                                   !o.GetComponent<PointerHandler>() &&
                                                   CoversScreen(UIRectOf(o), screen))
    order.topBlocker = index;
  for (const auto& child : o.children()) Walk(*child, screen, order);
}

DrawOrder OrderOf(Scene& scene, const Rect& screen) {
  std::vector<Canvas*> canvases;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<Canvas>(canvases, false);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  DrawOrder order;
  for (const Canvas* c : canvases) Walk(c->gameObject(), screen, order);
  return order;
}

nlohmann::ordered_json RectJson(const Rect& r) {
  return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace

const std::vector<LayoutCheck::Overlap>& LayoutCheck::Allowed() {
  // No pair overlaps by design today: badges and labels sit inside their own buttons, which needs no
  // listing, and a running bonus's countdown takes the place of its button while that is hidden.
  static const std::vector<Overlap> allowed;
  return allowed;
}

bool LayoutCheck::IsShown(const Button& b) {
  if (!b.gameObject().activeInHierarchy() || !b.enabled()) return false;
  const Image* image = b.gameObject().GetComponent<Image>();
  return !image || image->enabled();
}

std::optional<Rect> LayoutCheck::LabelRect(const Scene& scene, const Text& text) {
  if (OnCanvas(text.gameObject())) return UIRectOf(text.gameObject());
  const Camera* camera = Camera::Main(scene);
  if (!camera) return std::nullopt;
  const Rect canvas = Canvas::CanvasRect();
  const Vec2 screen(canvas.width, canvas.height);
  const Vec3 world = text.transform().position();
  const Vec3 at = camera->WorldToScreenPoint(world, screen);
  if (!(at.z > 0.0f)) return std::nullopt;
  const Vec3 up = camera->transform().rotation() * Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 over = camera->WorldToScreenPoint(world + up * text.fontSize, screen);
  const float size = std::abs(over.y - at.y);
  const float width = kGlyphAdvance * size * static_cast<float>(text.text.size());
  const float height = kLineHeight * size;
  const Rect rect{at.x - width * 0.5f, at.y - height * 0.5f, width, height};
  // Wholly off the screen: the label belongs to a view that is not shown (the map while knitting).
  if (Intersection(rect, canvas).width <= 0.0f || Intersection(rect, canvas).height <= 0.0f)
    return std::nullopt;
  return rect;
}

std::optional<Rect> LayoutCheck::ShownRect(Scene& scene, std::string_view name) {
  if (PointerHandler* h = UIInput::FindHandler(scene, name); h && h->gameObject().activeInHierarchy())
    return UIRectOf(h->gameObject());
  if (Button* b = UIInput::FindButton(scene, name); b && IsShown(*b)) return UIRectOf(b->gameObject());
  std::vector<Text*> texts;
  UIInput::CollectLabels(scene, texts);
  for (const Text* t : texts)
    if (t->driverName == name) return LabelRect(scene, *t);
  return std::nullopt;
}

LayoutCheck::Report LayoutCheck::Check(Scene& scene) {
  Report report;
  report.screen = Canvas::CanvasRect();
  report.safe = Canvas::SafeRect();
  std::vector<Button*> buttons;
  UIInput::CollectButtons(scene, buttons);
  for (const Button* b : buttons)
    if (IsShown(*b))
      report.elements.push_back({b->driverName, Kind::Button, UIRectOf(b->gameObject()), &b->gameObject()});
  std::vector<Text*> texts;
  UIInput::CollectLabels(scene, texts);
  for (const Text* t : texts) {
    if (t->text.empty()) continue;
    if (const auto rect = LabelRect(scene, *t))
      report.elements.push_back({t->driverName, Kind::Label, *rect, &t->gameObject()});
  }
  std::vector<PointerHandler*> handlers;
  UIInput::CollectHandlers(scene, handlers);
  const double screenArea = Area(report.screen);
  for (const PointerHandler* h : handlers) {
    const Rect rect = UIRectOf(h->gameObject());
    report.elements.push_back({h->driverName, Kind::TouchTarget, rect, &h->gameObject()});
    if (screenArea > 0.0)
      report.touchCoverage =
          std::max(report.touchCoverage, Area(Intersection(rect, report.screen)) / screenArea);
  }

  // What a full-screen layer hides is left out; world labels lie under every canvas.
  const DrawOrder order = OrderOf(scene, report.screen);
  std::erase_if(report.elements, [&](const Element& e) {
    if (e.kind == Kind::TouchTarget) return false;
    const auto at = order.index.find(e.object);
    return order.topBlocker >= 0 && (at == order.index.end() || at->second < order.topBlocker);
  });

  for (size_t i = 0; i < report.elements.size(); ++i) {
    const Element& a = report.elements[i];
    if (a.kind == Kind::TouchTarget) continue;
    // A full-screen layer (a dim that closes its panel when tapped) covers the unsafe edges on purpose.
    if (!Inside(a.rect, report.safe) && !Inside(report.screen, a.rect)) report.outside.push_back(a.name);
    for (size_t j = i + 1; j < report.elements.size(); ++j) {
      const Element& b = report.elements[j];
      if (b.kind == Kind::TouchTarget || !Overlapping(a.rect, b.rect)) continue;
      // A label or badge on its own button.
      if (IsWithin(a.object, b.object) || IsWithin(b.object, a.object)) continue;
      if (IsAllowed(a.name, b.name)) continue;
      report.overlaps.push_back({a.name, b.name});
    }
  }
  return report;
}

nlohmann::ordered_json LayoutCheck::ToJson(const Report& report) {
  nlohmann::ordered_json j;
  j["screen"] = RectJson(report.screen);
  j["safe"] = RectJson(report.safe);
  j["touchCoverage"] = report.touchCoverage;
  j["outside"] = report.outside;
  nlohmann::ordered_json overlaps = nlohmann::ordered_json::array();
  for (const Overlap& o : report.overlaps) overlaps.push_back({o.first, o.second});
  j["overlaps"] = std::move(overlaps);
  nlohmann::ordered_json elements = nlohmann::ordered_json::object();
  for (const Element& e : report.elements) elements[e.name] = RectJson(e.rect);
  nlohmann::ordered_json pixels = nlohmann::ordered_json::object();
  for (const Element& e : report.elements)
    pixels[e.name] = RectJson(CanvasScreen::Current().PixelsFromTop(e.rect));
  j["elements"] = std::move(elements);
  j["screenPixels"] = std::move(pixels);
  return j;
}

nlohmann::ordered_json LayoutCheck::RectAnswer(const Rect& canvas) {
  return {{"canvas", RectJson(canvas)}, {"screen", RectJson(CanvasScreen::Current().PixelsFromTop(canvas))}};
}

}  // namespace lumora
