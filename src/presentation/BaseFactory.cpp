/*
 * Turns the component's Awake into the OnCreate hook that factories override.
 */
#include "presentation/BaseFactory.h"

namespace lumora {

void BaseFactory::Awake() {
  OnCreate();
}

}  // namespace lumora
