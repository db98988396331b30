#pragma once

#include <string>

#include "engine/Component.h"

namespace lumora {

class GameObject;
class Text;

// One row of the leaderboard: a bot or the player.
class UIMyRankElement final : public Component {
 public:
  void Initialize(int) {}
  void Refresh(bool isPlayer, int rank, const std::string& name, int rope);
  void OnClick() {}

  GameObject* ObjBackPlayer = nullptr;
  GameObject* ObjBackAi = nullptr;
  Text* TxtRank = nullptr;
  Text* TxtName = nullptr;
  Text* TxtRope = nullptr;
};

}  // namespace lumora
