#include "bonus/RateUs.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/Services.h"
#include "persistence/PrefUtility.h"

namespace lumora {

void RateUs::Initialize() {
  if (ObjAndroidPopup) ObjAndroidPopup->SetActive(true);
}

void RateUs::OnClick_Rate() {
  if (gameObject().IsBeingDestroyed()) return;
  const DeploymentSettings* settings = Services::Current().settings;
  if (settings && !settings->rateUsLink.empty()) {
    // Phones hand the link to the store app; here the page opening is the log line.
    Log::Info("Open store page: " + settings->rateUsLink);
  } else {
    Log::Error("RateUs: no store link in the settings");
  }
  PrefUtility::SetRateUsAskedAccepted(true);
  SelfDestroy();
}

void RateUs::OnClick_Close() {
  SelfDestroy();
}

void RateUs::SelfDestroy() {
  scene().Destroy(gameObject());
}

}  // namespace lumora
