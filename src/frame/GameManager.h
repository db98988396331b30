#pragma once

#include "engine/Component.h"

namespace lumora {

// Runs the start-up sequence once per scene load and holds the coarse game state that input handlers
// check before they act.
class GameManager final : public Component {
 public:
  enum class eState { MENU = 0, GAME = 1 };
  static inline GameManager* Instance = nullptr;

  GameManager() { Instance = this; }
  void Start() override;
  void OnDestroy() override;

  void StartGame();
  void ReloadAsync();

  eState GameState = eState::MENU;
  bool IsSystemInitialized = false;
  bool IsFirstGame = false;

 private:
  Sequence IStartUp();
  Sequence IReload();
};

}  // namespace lumora
