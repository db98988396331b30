#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/DriverName.h"

namespace lumora {

// A pressable UI element. Presses arrive through the UI input (a finger or the driver's press), and
// only while the button is shown and interactable.
class Button final : public Component {
 public:
  bool interactable = true;
  DriverName driverName{*this, UiTables::Kind::Button};

  void AddListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
  void RemoveAllListeners() { onClick_.clear(); }
  void Click() {
    // A listener may rebuild the menu that owns this button; run from a copy.
    auto listeners = onClick_;
    for (auto& l : listeners) l();
  }

 private:
  std::vector<std::function<void()>> onClick_;
};

// A touch target that wants the finger itself: down, drag and up with canvas positions. A cancelled
// finger ends the gesture through onPointerCancel, or through onPointerUp when that is all it has.
class PointerHandler final : public Component {
 public:
  DriverName driverName{*this, UiTables::Kind::Handler};

  std::function<void(Vec2)> onPointerDown;
  std::function<void(Vec2)> onPointerUp;
  std::function<void(Vec2)> onPointerCancel;
  std::function<void(Vec2 position, Vec2 delta)> onDrag;
};

}  // namespace lumora
