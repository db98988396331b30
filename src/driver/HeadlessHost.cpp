/*
 * Gives 604800 seconds as the longest advance and passes ad outcomes to the current platform.
 */
#include "driver/HeadlessHost.h"

namespace lumora {

double HeadlessHost::MaxAdvanceSeconds() const {
  return 7 * 24 * 3600.0;
}

void HeadlessHost::SetAdOutcome(HeadlessAdvertisingWrapper::ScriptedOutcome outcome) {
  game_.platform().Ads().SetOutcome(outcome);
}

}  // namespace lumora
