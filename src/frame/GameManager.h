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
  // The app leaves the screen, where the system may end it without a word: the menu forgets the hold and
  // stores what it keeps in memory, and an open knitting view closes so its stitches are written.
  // OnApplicationResume pays what was earned away and reopens that view when the game is still in knitting.
  void OnApplicationPause();
  void OnApplicationResume();

  eState GameState = eState::MENU;
  bool IsSystemInitialized = false;
  bool IsFirstGame = false;

 private:
  Sequence IStartUp();
  Sequence IReload();

  bool knittingClosed_ = false;  // the pause closed the knitting view
};

}  // namespace lumora
