#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"

namespace lumora {

class Button;
class GameObject;
class Scene;
class Text;

// Where everything the player sees and touches lies on the screen now, and what is wrong with it: a
// button or label outside the safe area (under a notch, off an edge), two of them on top of each other,
// a touch area that leaves part of the screen dead. Rectangles are in canvas units, origin lower-left.
class LayoutCheck {
 public:
  enum class Kind { Button, Label, TouchTarget };
  struct Element {
    std::string name;
    Kind kind = Kind::Button;
    Rect rect;
    const GameObject* object = nullptr;
  };
  struct Overlap {
    std::string first, second;
  };
  struct Report {
    Rect screen;
    Rect safe;
    std::vector<Element> elements;     // what is in sight: nothing a full-screen layer covers
    std::vector<std::string> outside;  // shown buttons and labels not wholly inside the safe area
    std::vector<Overlap> overlaps;     // pairs beyond the allowed ones
    double touchCoverage = 0.0;        // share of the screen the largest shown touch area covers
  };

  // Pairs that may overlap by design, by name (either order). A label or badge inside its own button is
  // allowed without being listed.
  static const std::vector<Overlap>& Allowed();

  static Report Check(Scene& scene);
  // With every element's rectangle also in screen pixels from the top-left (as `rect` answers).
  static nlohmann::ordered_json ToJson(const Report& report);
  // {"canvas": R, "screen": R} of a canvas rectangle: canvas units from the lower left, and pixels of the
  // screen now from its top-left corner.
  static nlohmann::ordered_json RectAnswer(const Rect& canvas);

  // The rectangle of the shown button, touch target or label called `name`; nullopt when none is shown.
  // A label in the world (over the map) is measured where the main camera shows it, about as wide as
  // its text.
  static std::optional<Rect> ShownRect(Scene& scene, std::string_view name);
  static bool IsShown(const Button& button);
  static std::optional<Rect> LabelRect(const Scene& scene, const Text& text);
};

}  // namespace lumora
