#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace lumora {

class Scene;
class GameObject;
class Button;
class PointerHandler;
class Text;

// Routes a finger over the UI: hit testing topmost first (later in draw order is on top, canvases by
// sorting order), clicks on buttons, down/drag/up on touch targets. Objects being destroyed take no
// finger, and a target destroyed while the finger is down simply hears nothing more.
class UIInput {
 public:
  struct Hit {
    GameObject* object = nullptr;
    Button* button = nullptr;
    PointerHandler* handler = nullptr;
  };

  explicit UIInput(Scene& scene);
  ~UIInput();
  UIInput(const UIInput&) = delete;
  UIInput& operator=(const UIInput&) = delete;

  Hit HitTest(Vec2 canvasPoint) const;
  // Returns true when the UI took the finger.
  bool PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // The system took the finger away (the game left the screen, the touch was cancelled): the press ends
  // with no click, and a held touch target ends its gesture where the finger last was.
  void PointerCancel();
  bool IsPointerDown() const { return down_; }
  // The button the finger went down on while it is still down, if it is still in the scene.
  Button* PressedButton() const;
  // Forget a held target (the scene is being rebuilt).
  void Reset();

  // Named lookups for the driver. Objects being destroyed do not count; the Collect calls see only shown
  // ones, the Find calls prefer a shown one over a hidden one.
  static Button* FindButton(Scene& scene, std::string_view driverName);
  static PointerHandler* FindHandler(Scene& scene, std::string_view driverName);
  static void CollectButtons(Scene& scene, std::vector<Button*>& out);
  static void CollectLabels(Scene& scene, std::vector<Text*>& out);
  static void CollectHandlers(Scene& scene, std::vector<PointerHandler*>& out);

 private:
  Scene& scene_;
  bool down_ = false;
  // What the finger went down on; let go of when its object is torn down, so never dangling.
  Button* pressedButton_ = nullptr;
  PointerHandler* heldHandler_ = nullptr;
  int destroyListener_ = 0;
  Vec2 last_{0, 0};
};

}  // namespace lumora
