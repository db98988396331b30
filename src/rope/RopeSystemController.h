#pragma once

#include "engine/Component.h"

namespace lumora {

// One map: a rotor with its ring of input reels and the output reel beside it.
class RopeSystemController final : public Component {
 public:
  static constexpr float RotateSpeedMultiplierIncreaseStep = 0.25f;

  void Initialize(int index);
  void StartSystem();

  int Index() const { return index_; }
  bool IsInitialized() const { return isInitialized_; }
  float RotateSpeedMultiplier() const { return rotateSpeedMultiplier_; }

  bool IsEnabled = true;

 private:
  int index_ = 0;
  bool isInitialized_ = false;
  float rotateSpeedMultiplier_ = 0.0f;
};

}  // namespace lumora
