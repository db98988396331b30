#include "monetisation/PendrelSdkIntegration.h"

#include "engine/Log.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Services.h"

namespace lumora {

void PendrelSdkIntegration::Start() {
  const Services& services = Services::Current();
  if (services.isEditor || !services.analytics) return;
  Log::Info("PENDREL IDFA:" + services.analytics->AdvertisingIdentifier());
}

void PendrelSdkIntegration::ShowPrivacy() {
  if (AnalyticsSdk* sdk = Services::Current().analytics) sdk->ShowSettingsView();
}

}  // namespace lumora
