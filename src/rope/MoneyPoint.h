#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace lumora {

class Transform;

// Pays the ring as the rotor passes half a turn; shows one extra marker per money-bonus factor and
// pulses its markers when it pays.
class MoneyPoint final : public Component {
 public:
  static constexpr float kPulseScale = 1.5f;
  static constexpr float kPulseSpeed = 6.0f;

  // The first marker is the normal money point; the others show only during the money bonus.
  std::vector<Transform*> Scale;
  bool IsBonusMoneyActive = false;
  float BonusMultiplier = 1.0f;

  void Initialize();
  void ActivateBonusMoneyPoint(float multiplier);
  void Deactivate2XMoneyPoint();
  float CalculateMoney(const std::vector<int>& ropeLevels) const;
  float Collect(const std::vector<int>& ropeLevels);
  int ShownMarkerCount() const;

 private:
  Sequence IPulse(Transform* marker);
  void ShowMarkers(int count);
};

}  // namespace lumora
