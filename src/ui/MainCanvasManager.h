#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class GameObject;

// Switches the canvas between the rope-map menu and the knitting menu, and floats the notice that no
// advertisement is ready.
class MainCanvasManager final : public Component {
 public:
  enum class eMenu { GAME = 0, KNITTING = 1 };
  static inline MainCanvasManager* Instance = nullptr;
  static constexpr const char* kAdNotReadyText = "AD IS NOT READY!";

  // Listens for refused advertisements from creation, as Instance is set.
  MainCanvasManager();
  void Awake() override;
  void OnDestroy() override;

  void Initialize() { Activate(eMenu::GAME); }
  void Activate(eMenu menu);
  void ShowAdNotReady();

  std::vector<GameObject*> InitializePanels;
  std::vector<GameObject*> Panels;
  GameObject* MainCanvas = nullptr;

 private:
  Subscription adNotReady_;
};

}  // namespace lumora
