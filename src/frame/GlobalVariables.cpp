/*
 * Overwrites both cached flags with the stored sound and vibration preferences.
 */
#include "frame/GlobalVariables.h"

#include "persistence/PrefUtility.h"

namespace lumora {

void GlobalVariables::RefreshSettingsVar() {
  IsSoundActive = PrefUtility::GetSoundState();
  IsHapticActive = PrefUtility::GetVibrationState();
}

}  // namespace lumora
