#pragma once

#include <filesystem>

namespace lumora {

class PreferenceStore;
class RemoteConfig;
class AnalyticsSdk;
class AttributionSdk;
class AdvertisingWrapper;
class HapticsService;
class AudioDevice;
class ShareSheet;
class Renderer;
class SocialSdk;
class WallClock;
struct DeploymentSettings;

// What the platform supplies to the game. The platform fills it before the scene is built and keeps
// every service alive until the scene is gone; the game only reads it.
struct Services {
  PreferenceStore* prefs = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  AnalyticsSdk* analytics = nullptr;
  AttributionSdk* attribution = nullptr;
  AdvertisingWrapper* ads = nullptr;
  HapticsService* haptics = nullptr;
  AudioDevice* audio = nullptr;
  ShareSheet* share = nullptr;
  Renderer* renderer = nullptr;
  SocialSdk* social = nullptr;
  const WallClock* wallClock = nullptr;
  const DeploymentSettings* settings = nullptr;
  std::filesystem::path dataFolder;
  // A development run without an advertising network: rewarded requests grant at once.
  bool isEditor = false;

  static Services& Current();
};

}  // namespace lumora
