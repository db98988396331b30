/*
 * Builds the services that do not depend on a device and publishes them, with the devices, as one
 * set of pointers in Services::Current(). This object keeps ownership of its own members, so the
 * set must be withdrawn before they go. Setters may run before or after Install: they store the
 * new value, and once installed also update the published set. Pump and FlushFiles then drive
 * callbacks and pending writes.
 */
#include "platform/headless/PlatformServices.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/services/AdvertisingWrapper.h"
#include "engine/services/Services.h"

namespace lumora {
namespace {

// The start is captured by value, so copies of the clock, such as the one analytics takes, count
// from the same moment.
std::function<double()> OrSteadyClock(std::function<double()> realTime) {
  if (realTime) return realTime;
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// Runs before any service touches the folder.
std::filesystem::path PrepareFolder(std::filesystem::path folder) {
  // With an error code the failure is logged instead of thrown, and the path is returned either
  // way.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("platform: cannot create the data folder " + folder.string() + ": " + ec.message());
  return folder;
}

JsonRemoteConfig LoadRemoteConfig(const std::filesystem::path& dataFolder,
                                  const std::optional<std::filesystem::path>& override) {
  if (!override) return JsonRemoteConfig::FromFile(dataFolder / PlatformServices::kRemoteConfigFile);
  // A file named on the command line that is not there is a mistake worth a line.
  std::error_code ec;
  // FromFile stays silent about a missing file, so the line has to come from here. A failed check
  // also counts as not found.
  if (!std::filesystem::exists(*override, ec))
    Log::Error("remote config: " + override->string() + " not found; using the defaults");
  return JsonRemoteConfig::FromFile(*override);
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones read dataFolder_
// and realTime_. Those two must stay declared first, since the parameters have been moved from by
// then.
PlatformServices::PlatformServices(std::filesystem::path dataFolder,
                                   const std::optional<std::filesystem::path>& remoteConfigOverride,
                                   std::function<double()> realTime)
    : dataFolder_(PrepareFolder(std::move(dataFolder))),
      realTime_(OrSteadyClock(std::move(realTime))),
      settings_(DeploymentSettings::Load(dataFolder_ / kSettingsFile)),
      remoteConfig_(LoadRemoteConfig(dataFolder_, remoteConfigOverride)),
      analytics_(dataFolder_, realTime_) {}

PlatformServices::~PlatformServices() {
  Uninstall();
}

void PlatformServices::SetDevices(Devices devices) {
  devices_ = devices;
  // Republishes the whole set, so the four device pointers change together.
  if (installed_) Install();
}

void PlatformServices::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  prefs_ = std::move(store);
  // prefs_ already holds the new store here, and the published pointer must follow because the old
  // one has been destroyed.
  if (installed_) Services::Current().prefs = prefs_.get();
}

std::unique_ptr<PreferenceStore> PlatformServices::ReleasePreferenceStore() {
  // Withdrawn before ownership leaves, so the published set does not point at a store the caller
  // may destroy.
  if (installed_) Services::Current().prefs = nullptr;
  return std::move(prefs_);
}

void PlatformServices::SetRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (installed_) Services::Current().renderer = renderer_;
}

void PlatformServices::SetWallClock(const WallClock* clock) {
  // Null returns to the machine's clock, so wallClock_ is never null.
  wallClock_ = clock ? clock : &systemWallClock_;
  if (installed_) Services::Current().wallClock = wallClock_;
}

void PlatformServices::Install() {
  Services services;
  services.prefs = prefs_.get();
  services.remoteConfig = &remoteConfig_;
  services.analytics = &analytics_;
  // One object serves both roles, which puts attribution events in the same stream as the others.
  services.attribution = &analytics_;
  services.ads = devices_.ads;
  services.haptics = devices_.haptics;
  services.audio = devices_.audio;
  services.share = devices_.share;
  services.renderer = renderer_;
  services.social = &social_;
  services.wallClock = wallClock_;
  services.settings = &settings_;
  services.dataFolder = dataFolder_;
  services.pendingSaves = &pendingSaves_;
  Services::Current() = std::move(services);
  installed_ = true;
}

// Safe to repeat: a derived class calls it while its devices still exist, and the base
// destructor's call then returns at once. The address of settings_ tells whose set is published.
void PlatformServices::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  // Another platform may have installed itself since; leave its services alone.
  if (Services::Current().settings == &settings_) Services::Current() = Services{};
}

void PlatformServices::FlushFiles() {
  // Saves are retried before the store's checkpoint.
  pendingSaves_.RetryAll();
  if (prefs_) prefs_->Checkpoint();
}

void PlatformServices::Pump() {
  // Devices are optional; ads stays null until SetDevices supplies one.
  if (devices_.ads) devices_.ads->Pump();
  social_.Pump();
  // Stores and saves that could not be written try again now and then.
  if (prefs_) prefs_->Maintain(Now());
  pendingSaves_.Maintain(Now());
}

}  // namespace lumora
