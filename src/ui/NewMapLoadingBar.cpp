/*
 * Destroys the whole game object it sits on through the scene.
 */
#include "ui/NewMapLoadingBar.h"

#include "engine/Scene.h"

namespace lumora {

void NewMapLoadingBar::SelfDestroy() {
  scene().Destroy(gameObject());
}

}  // namespace lumora
