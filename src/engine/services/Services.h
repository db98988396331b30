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
class PendingSaves;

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
  // Saves the disk could not take yet; null where there is nothing to keep them in (a bare test).
  PendingSaves* pendingSaves = nullptr;
  // A development run without an advertising network: rewarded requests grant at once.
  bool isEditor = false;

  // Inline: asked several times a frame (Drawn() among them).
  static Services& Current() {
    static Services services;
    return services;
  }
  // Whether anything draws the scene. Without a renderer (the driver, the simulator) the work that only
  // changes the picture (labels held upright, endless idle tweens, flying icons, floating texts) is
  // skipped; what the game decides never depends on it.
  static bool Drawn() { return Current().renderer != nullptr; }
};

}  // namespace lumora
