#pragma once

#include <string_view>

#include "engine/Component.h"

namespace lumora {

class Text;
class Transform;

// Holds a reel's price label upright while the rotor turns.
class RotationFixer final : public Component {
 public:
  RotationFixer() { UpdateOnlyWhenDrawn(); }
  lumora::Text* Text = nullptr;

  void Start() override;
  void Update() override;
  void SetText(std::string_view text);

 private:
  Transform* mTransform_ = nullptr;
};

}  // namespace lumora
