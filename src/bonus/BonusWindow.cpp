/*
 * Clamps a timed bonus's length and countdown so neither goes negative.
 */
#include "bonus/BonusWindow.h"

#include <algorithm>

namespace lumora::BonusWindow {

int Length(int time) {
  return std::max(time, 0);
}

int Shown(int time, int step) {
  return std::max(time - 1 - step, 0);
}

}  // namespace lumora::BonusWindow
