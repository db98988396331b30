#pragma once

#include "engine/Component.h"

namespace lumora {

// The timed bonuses and the offer cycle. Until the offer cycle lands this holds the bonus state that the
// map and the HUD read; nothing turns a bonus on yet.
class BonusManager final : public Component {
 public:
  static inline BonusManager* Instance = nullptr;

  BonusManager() { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void Initialize() {}
  // Puts the next offer popup off by `seconds`.
  void SetNextPopup(float seconds) { nextPopupDelay_ = seconds; }
  void On5xSell() {}

  bool IsAutoClickActive = false;
  int AutoClickMultiplier = 1;
  bool IsMoneyXActive = false;
  bool IsSpeedUpActive = false;
  bool IsAddSpecialRopeActive = false;
  bool IsMoney2xCanShow = false;
  bool IsAutoClickCanShow = false;
  bool IsSpeedUpCanShow = false;
  bool IsAddSpecialRopeCanShow = false;
  bool IsScaleSlotCanShow = false;

 private:
  float nextPopupDelay_ = 0.0f;
};

}  // namespace lumora
