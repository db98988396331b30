#pragma once

namespace lumora {

struct MathUtility {
  static bool int2bool(int i) { return i > 0; }
  static int bool2int(bool b) { return b ? 1 : 0; }
  // An angle in 0..360 as -180..180.
  static float GetRealAngle(float val) { return val <= 180.0f ? val : val - 360.0f; }
};

}  // namespace lumora
