#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/PreferenceStore.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessSocialSdk.h"
#include "platform/headless/JsonRemoteConfig.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebShareSheet.h"

namespace lumora {

class Renderer;

// Every service of the browser client: the window client's test advertisements, haptics (a nudge of the
// picture) and share notice, OpenAL sound and a download for shares; analytics, remote values and the
// social SDK are the headless ones. Publishes them in Services::Current() between Install and Uninstall.
class WebPlatform {
 public:
  static constexpr std::string_view kSettingsFile = "settings.json";
  static constexpr std::string_view kRemoteConfigFile = "remote_config.json";

  struct Options {
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    bool soundOutput = true;
    std::function<double()> realTime;
  };

  explicit WebPlatform(Options options);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
  void SetRenderer(Renderer* renderer);

  void Install();
  void Uninstall();
  // Delivers the advertising and social callbacks; the frame loop calls it between frames.
  void Pump();

  double Now() const { return realTime_(); }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  DesktopAdvertisingWrapper& Ads() { return ads_; }
  DesktopHaptics& Haptics() { return haptics_; }
  WebAudioDevice& Audio() { return audio_; }
  WebShareSheet& Share() { return share_; }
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
  WebAudioDevice audio_;
  WebShareSheet share_;
  HeadlessSocialSdk social_;
  std::unique_ptr<PreferenceStore> prefs_;
  Renderer* renderer_ = nullptr;
  bool installed_ = false;
};

}  // namespace lumora
