#include "platform/web/WebPlatform.h"

#include "engine/Log.h"
#include "engine/services/Services.h"

namespace lumora {
namespace {

// Runs before any service touches the folder.
std::filesystem::path PrepareFolder(std::filesystem::path folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("platform: cannot create the data folder " + folder.string() + ": " + ec.message());
  return folder;
}

}  // namespace

WebPlatform::WebPlatform(Options options)
    : dataFolder_(PrepareFolder(std::move(options.dataFolder))),
      realTime_(std::move(options.realTime)),
      settings_(DeploymentSettings::Load(dataFolder_ / kSettingsFile)),
      remoteConfig_(JsonRemoteConfig::FromFile(dataFolder_ / kRemoteConfigFile)),
      analytics_(dataFolder_, realTime_),
      ads_(options.seed, settings_.adUnavailableShare),
      haptics_(realTime_),
      audio_(options.soundOutput),
      share_(dataFolder_, realTime_) {}

WebPlatform::~WebPlatform() {
  Uninstall();
}

void WebPlatform::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  prefs_ = std::move(store);
  if (installed_) Services::Current().prefs = prefs_.get();
}

void WebPlatform::SetRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (installed_) Services::Current().renderer = renderer_;
}

void WebPlatform::Install() {
  Services services;
  services.prefs = prefs_.get();
  services.remoteConfig = &remoteConfig_;
  services.analytics = &analytics_;
  services.attribution = &analytics_;
  services.ads = &ads_;
  services.haptics = &haptics_;
  services.audio = &audio_;
  services.share = &share_;
  services.renderer = renderer_;
  services.social = &social_;
  services.settings = &settings_;
  services.dataFolder = dataFolder_;
  Services::Current() = std::move(services);
  installed_ = true;
}

void WebPlatform::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  if (Services::Current().ads == &ads_) Services::Current() = Services{};
}

void WebPlatform::Pump() {
  ads_.Pump();
  social_.Pump();
}

}  // namespace lumora
