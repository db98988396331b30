#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/persistence/PendingSaves.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/WallClock.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessSocialSdk.h"
#include "platform/headless/JsonRemoteConfig.h"

namespace lumora {

class AdvertisingWrapper;
class AudioDevice;
class HapticsService;
class Renderer;
class ShareSheet;

// What every platform has whatever its devices: the data folder, the clock, the deployment settings,
// remote values, analytics, the social SDK and the preference store. A platform owns its own devices,
// hands them over with SetDevices, and the whole set is published in Services::Current() between Install
// and Uninstall (or destruction).
class PlatformServices {
 public:
  static constexpr std::string_view kSettingsFile = "settings.json";
  static constexpr std::string_view kRemoteConfigFile = "remote_config.json";

  struct Devices {
    AdvertisingWrapper* ads = nullptr;
    HapticsService* haptics = nullptr;
    AudioDevice* audio = nullptr;
    ShareSheet* share = nullptr;
  };

  // Creates the data folder when missing. Remote values come from `remoteConfigOverride` when given,
  // otherwise from the data folder. An empty `realTime` counts real seconds from construction.
  PlatformServices(std::filesystem::path dataFolder,
                   const std::optional<std::filesystem::path>& remoteConfigOverride,
                   std::function<double()> realTime);
  // A session owns the platform a host built for it, through this base.
  virtual ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // The devices must outlive the installed services; the owner uninstalls before they go.
  void SetDevices(Devices devices);
  const Devices& devices() const { return devices_; }
  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
  // Hands the store back without closing it (a crash leaves it so).
  std::unique_ptr<PreferenceStore> ReleasePreferenceStore();
  // The GL renderer exists only once the window does; null takes it away again.
  void SetRenderer(Renderer* renderer);
  // The calendar clock; the machine's own unless a platform on a virtual clock gives its own, which must
  // outlive the installed services.
  void SetWallClock(const WallClock* clock);

  void Install();
  void Uninstall();
  // Delivers the advertising and social callbacks; the frame loop calls it between frames.
  void Pump();

  double Now() const { return realTime_(); }
  const std::function<double()>& Clock() const { return realTime_; }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  const DeploymentSettings& Settings() const { return settings_; }
  JsonRemoteConfig& Remote() { return remoteConfig_; }
  HeadlessAnalytics& Analytics() { return analytics_; }
  HeadlessSocialSdk& Social() { return social_; }
  PreferenceStore* Prefs() { return prefs_.get(); }
  PendingSaves& Saves() { return pendingSaves_; }
  // What a graceful leave does to the files: every kept change is tried once more and the journal folded.
  void FlushFiles();

 private:
  std::filesystem::path dataFolder_;
  std::function<double()> realTime_;
  DeploymentSettings settings_;
  JsonRemoteConfig remoteConfig_;
  HeadlessAnalytics analytics_;
  HeadlessSocialSdk social_;
  std::unique_ptr<PreferenceStore> prefs_;
  PendingSaves pendingSaves_;
  Devices devices_;
  Renderer* renderer_ = nullptr;
  SystemWallClock systemWallClock_;
  const WallClock* wallClock_ = &systemWallClock_;
  bool installed_ = false;
};

}  // namespace lumora
