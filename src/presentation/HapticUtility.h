#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace lumora {

// The vibration service: trains of short pulses, one train at a time unless a caller forces another.
class HapticUtility final : public Component {
 public:
  static inline HapticUtility* Instance = nullptr;
  static constexpr double kPulseGap = 0.05;

  bool IsHapticWorking = false;  // a pulse train is playing

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Haptic(int value, bool isForce, bool isRigid);

 private:
  Sequence IHaptic(int value, bool isRigid);
};

}  // namespace lumora
