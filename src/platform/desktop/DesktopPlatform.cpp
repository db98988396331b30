#include "platform/desktop/DesktopPlatform.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/services/Services.h"

namespace lumora {
namespace {

std::function<double()> OrSteadyClock(std::function<double()> realTime) {
  if (realTime) return realTime;
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// Runs before any service touches the folder.
std::filesystem::path PrepareFolder(std::filesystem::path folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("platform: cannot create the data folder " + folder.string() + ": " + ec.message());
  return folder;
}

JsonRemoteConfig LoadRemoteConfig(const std::filesystem::path& dataFolder,
                                  const std::optional<std::filesystem::path>& override) {
  if (!override) return JsonRemoteConfig::FromFile(dataFolder / DesktopPlatform::kRemoteConfigFile);
  std::error_code ec;
  if (!std::filesystem::exists(*override, ec))
    Log::Error("remote config: " + override->string() + " not found; using the defaults");
  return JsonRemoteConfig::FromFile(*override);
}

}  // namespace

DesktopPlatform::DesktopPlatform(Options options)
    : dataFolder_(PrepareFolder(std::move(options.dataFolder))),
      realTime_(OrSteadyClock(std::move(options.realTime))),
      settings_(DeploymentSettings::Load(dataFolder_ / kSettingsFile)),
      remoteConfig_(LoadRemoteConfig(dataFolder_, options.remoteConfig)),
      analytics_(dataFolder_, realTime_),
      ads_(options.seed, settings_.adUnavailableShare),
      haptics_(realTime_),
      audio_(options.soundOutput),
      share_(dataFolder_, realTime_) {}

DesktopPlatform::~DesktopPlatform() {
  Uninstall();
}

void DesktopPlatform::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  prefs_ = std::move(store);
  if (installed_) Services::Current().prefs = prefs_.get();
}

void DesktopPlatform::SetRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (installed_) Services::Current().renderer = renderer_;
}

void DesktopPlatform::Install() {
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

void DesktopPlatform::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  // Another platform may have installed itself since; leave its services alone.
  if (Services::Current().ads == &ads_) Services::Current() = Services{};
}

void DesktopPlatform::Pump() {
  ads_.Pump();
  social_.Pump();
}

}  // namespace lumora
