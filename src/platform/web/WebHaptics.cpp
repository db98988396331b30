/*
 * Sends each pulse to the desktop picture effect first, then to the browser's vibration.
 */
#include "platform/web/WebHaptics.h"

#include "platform/web/PageServices.h"

namespace lumora {

void WebHaptics::Play(HapticPreset preset) {
  picture_.Play(preset);
  PageServices::Vibrate(preset == HapticPreset::RigidImpact ? kRigidMilliseconds : kLightMilliseconds);
}

}  // namespace lumora
