#include "monetisation/SocialSdkIntegration.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/PresentationServices.h"
#include "engine/services/Services.h"

namespace lumora {

void SocialSdkIntegration::Awake() {
  SocialSdk* sdk = Services::Current().social;
  if (!sdk) return;
  if (sdk->IsInitialized()) {
    Log::Info("Social SDK already initialized");
    sdk->ActivateApp();
    return;
  }
  // The SDK keeps its callbacks beyond this scene, so they are free functions, not members.
  sdk->Initialize(&SocialSdkIntegration::OnInitialized, &SocialSdkIntegration::OnVisibilityChanged);
}

void SocialSdkIntegration::OnInitialized(bool success) {
  if (!success) {
    Log::Info("Failed to initialize the social SDK");
    return;
  }
  Log::Info("Social SDK initialized");
  if (SocialSdk* sdk = Services::Current().social) sdk->ActivateApp();
}

void SocialSdkIntegration::OnVisibilityChanged(bool shown) {
  Time::SetTimeScale(shown ? 1.0f : 0.0f);
}

}  // namespace lumora
