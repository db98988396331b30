#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/PreferenceStore.h"
#include "platform/headless/HeadlessAdvertisingWrapper.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessShareSheet.h"
#include "platform/headless/HeadlessSocialSdk.h"
#include "platform/headless/JsonRemoteConfig.h"
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

// Every service of a run with no device: owns them, and publishes them in Services::Current() between
// Install and Uninstall (or destruction).
class HeadlessPlatform {
 public:
  static constexpr std::string_view kSettingsFile = "settings.json";
  static constexpr std::string_view kRemoteConfigFile = "remote_config.json";

  // Creates the data folder when missing. Remote values come from `remoteConfigOverride` when given,
  // otherwise from the data folder. An empty `realTime` counts real seconds from construction.
  HeadlessPlatform(std::filesystem::path dataFolder,
                   std::optional<std::filesystem::path> remoteConfigOverride, uint64_t seed,
                   std::function<double()> realTime);
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
  // Hands the store back without closing it (a crash leaves it so).
  std::unique_ptr<PreferenceStore> ReleasePreferenceStore();

  void Install();
  void Uninstall();
  // Delivers the advertising and social callbacks; the frame loop calls it between frames.
  void Pump();

  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  const DeploymentSettings& Settings() const { return settings_; }
  JsonRemoteConfig& Remote() { return remoteConfig_; }
  HeadlessAnalytics& Analytics() { return analytics_; }
  HeadlessAdvertisingWrapper& Ads() { return ads_; }
  RecordingHaptics& Haptics() { return haptics_; }
  HeadlessAudioDevice& Audio() { return audio_; }
  HeadlessShareSheet& Share() { return share_; }
  HeadlessSocialSdk& Social() { return social_; }
  PreferenceStore* Prefs() { return prefs_.get(); }

 private:
  std::filesystem::path dataFolder_;
  std::function<double()> realTime_;
  DeploymentSettings settings_;
  JsonRemoteConfig remoteConfig_;
  HeadlessAnalytics analytics_;
  HeadlessAdvertisingWrapper ads_;
  RecordingHaptics haptics_;
  HeadlessAudioDevice audio_;
  HeadlessShareSheet share_;
  HeadlessSocialSdk social_;
  std::unique_ptr<PreferenceStore> prefs_;
  bool installed_ = false;
};

}  // namespace lumora
