#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/DriverName.h"

namespace lumora {

// A picture on the UI: a sprite drawn by the renderer, tinted, optionally filled part-way (radial or
// horizontal bars of timers and progress).
class Image final : public Component {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  std::string sprite;
  Color color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  // Whether a finger hitting this picture stops there (true) or passes through.
  bool raycastTarget = true;
};

// A text label. `driverName` is how tests and QA read it ("MenuGlobals.txtGold").
class Text final : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 48.0f;
  Align alignment = Align::Center;
  bool raycastTarget = false;
  DriverName driverName{*this, UiTables::Kind::Label};
};

}  // namespace lumora
