/*
 * Shows one menu panel at a time, chosen by its position in Panels, and passes the
 * refused-advertisement event on as floating text.
 */
#include "ui/MainCanvasManager.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "monetisation/AdvertisingManager.h"
#include "presentation/FactoryEffect.h"

namespace lumora {

MainCanvasManager::MainCanvasManager()
    : adNotReady_(AdvertisingManager::onAdNotReady.Subscribe([this] { ShowAdNotReady(); })) {
  Instance = this;
}

void MainCanvasManager::Awake() {
  // Panels come on before start-up so their own components exist when it calls them.
  for (GameObject* panel : InitializePanels)
    if (panel) panel->SetActive(true);
}

void MainCanvasManager::OnDestroy() {
  // A newer manager that has already taken over Instance is left in place.
  if (Instance == this) Instance = nullptr;
  // The listener captures this, so it must not outlive the component.
  adNotReady_.Reset();
}

void MainCanvasManager::Activate(eMenu menu) {
  for (GameObject* panel : Panels)
    if (panel) panel->SetActive(false);
  const size_t index = static_cast<size_t>(menu);
  // A menu without a panel leaves all of them off.
  if (index < Panels.size() && Panels[index]) Panels[index]->SetActive(true);
}

void MainCanvasManager::ShowAdNotReady() {
  if (FactoryEffect::Instance && MainCanvas)
    FactoryEffect::Instance->UIText(MainCanvas, Vec3(0.0f), kAdNotReadyText);
}

}  // namespace lumora
