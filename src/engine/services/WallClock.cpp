/*
 * Reads the system clock as fractional seconds since its epoch.
 */
#include "engine/services/WallClock.h"

#include <chrono>

namespace lumora {

double SystemWallClock::Now() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace lumora
