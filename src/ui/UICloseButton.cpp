/*
 * Hides the button at Start and shows it once the configured delay has passed, or shows it at once
 * when isDelayed is off. Without a configuration the delay is 2.0.
 */
#include "ui/UICloseButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"

namespace lumora {

void UICloseButton::Start() {
  if (!isDelayed) return SetShown(true);
  SetShown(false);
  const double delay = GameConfigManager::Instance ? GameConfigManager::Instance->PopupExitBtnDelay : 2.0;
  Schedule("ShowButton", delay, [this] { SetShown(true); });
}

void UICloseButton::SetShown(bool shown) {
  if (auto* button = gameObject().GetComponent<Button>()) button->SetEnabled(shown);
  if (auto* image = gameObject().GetComponent<Image>()) image->SetEnabled(shown);
  // The object itself stays active; just its button, image and children are switched.
  for (const auto& child : gameObject().children()) child->SetActive(shown);
}

}  // namespace lumora
