#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/PreferenceStore.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"
#include "platform/gl/DesktopShareSheet.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessSocialSdk.h"
#include "platform/headless/JsonRemoteConfig.h"

namespace lumora {

class Renderer;

// Every service of the window client. The desktop has its own sound, advertisements, haptics and share
// notice; analytics, remote values and the social SDK are the headless ones, since a desktop has nothing
// better. Publishes them in Services::Current() between Install and Uninstall (or destruction).
class DesktopPlatform {
 public:
  static constexpr std::string_view kSettingsFile = "settings.json";
  static constexpr std::string_view kRemoteConfigFile = "remote_config.json";

  struct Options {
    std::filesystem::path dataFolder;
    std::optional<std::filesystem::path> remoteConfig;
    uint64_t seed = 1;
    bool soundOutput = true;
    std::function<double()> realTime;  // empty: real seconds from construction
  };

  explicit DesktopPlatform(Options options);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
  // The GL renderer exists only once the window does; null takes it away again.
  void SetRenderer(Renderer* renderer);

  void Install();
  void Uninstall();
  // Delivers the advertising and social callbacks; the frame loop calls it between frames.
  void Pump();

  double Now() const { return realTime_(); }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  const DeploymentSettings& Settings() const { return settings_; }
  DesktopAdvertisingWrapper& Ads() { return ads_; }
  DesktopHaptics& Haptics() { return haptics_; }
  SdlAudioDevice& Audio() { return audio_; }
  DesktopShareSheet& Share() { return share_; }
  HeadlessAnalytics& Analytics() { return analytics_; }
  PreferenceStore* Prefs() { return prefs_.get(); }

 private:
  std::filesystem::path dataFolder_;
  std::function<double()> realTime_;
  DeploymentSettings settings_;
  JsonRemoteConfig remoteConfig_;
  HeadlessAnalytics analytics_;
  DesktopAdvertisingWrapper ads_;
  DesktopHaptics haptics_;
  SdlAudioDevice audio_;
  DesktopShareSheet share_;
  HeadlessSocialSdk social_;
  std::unique_ptr<PreferenceStore> prefs_;
  Renderer* renderer_ = nullptr;
  bool installed_ = false;
};

}  // namespace lumora
