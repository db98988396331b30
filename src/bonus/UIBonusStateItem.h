#pragma once

#include <string>

#include "engine/Component.h"

namespace lumora {

class Text;

// The countdown badge of a running timed bonus on the game screen.
class UIBonusStateItem final : public Component {
 public:
  void SetText(std::string text);

  Text* TxtTime = nullptr;
};

}  // namespace lumora
