/*
 * Marks a ring seat as taken or free through one flag.
 */
#include "rope/ReelSlot.h"

namespace lumora {

void ReelSlot::SetFilled() {
  IsFilled = true;
}

void ReelSlot::SetFree() {
  IsFilled = false;
}

}  // namespace lumora
