/*
 * Plays haptic pulses as a timed sequence, with a busy flag that drops unforced requests while it
 * is up. Haptic raises the flag, and the sequence lowers it after its last gap.
 */
#include "presentation/HapticUtility.h"

#include "engine/services/PresentationServices.h"
#include "engine/services/Services.h"
#include "frame/GlobalVariables.h"

namespace lumora {

void HapticUtility::Awake() {
  Instance = this;
}

void HapticUtility::OnDisable() {
  // Disabling ended the trains; a stale busy flag would drop every later request.
  IsHapticWorking = false;
}

void HapticUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HapticUtility::Haptic(int value, bool isForce, bool isRigid) {
  if (!GlobalVariables::IsHapticActive || (!isForce && IsHapticWorking)) return;
  // Checked before the flag goes up, since only a started sequence lowers it again.
  if (!isActiveAndEnabled()) return;
  IsHapticWorking = true;
  StartSequence(IHaptic(value, isRigid));
}

Sequence HapticUtility::IHaptic(int value, bool isRigid) {
  const HapticPreset preset = isRigid ? HapticPreset::RigidImpact : HapticPreset::LightImpact;
  for (int i = 0; i < value; ++i) {
    // Without a service the pulse is skipped but the timing stays: three pulses take about 0.15 s.
    if (HapticsService* haptics = Services::Current().haptics) haptics->Play(preset);
    co_await WaitSeconds(kPulseGap);
  }
  IsHapticWorking = false;
}

}  // namespace lumora
