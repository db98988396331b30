#pragma once

namespace lumora {

// Settings flags copied from the preference store, so hot paths (every sound, every stitch) never read it.
struct GlobalVariables {
  static inline bool IsSoundActive = true;
  static inline bool IsHapticActive = false;

  static void RefreshSettingsVar();
};

}  // namespace lumora
