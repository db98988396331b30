#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/AudioClips.h"

namespace lumora {

enum class HapticPreset { LightImpact, RigidImpact };

class HapticsService {
 public:
  virtual ~HapticsService() = default;
  virtual void Play(HapticPreset preset) = 0;
};

// Voices play one clip at a time; the game's audio sources map one to one onto voices.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int VoiceCount() const = 0;
  // The game's clips, which `Play` names by index; the table outlives the device. Loading the same table
  // again changes nothing.
  virtual void LoadClips(AudioClipTable clips) = 0;
  virtual void Play(int voice, AudioClipId clip, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Advances voices that have no real-time backend (headless) by dt seconds of real time.
  virtual void Advance(double dt) = 0;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Hands a picture to the player's share targets. Returns where it went (or empty when it failed).
  virtual std::filesystem::path Share(const std::filesystem::path& picture, std::string_view subject,
                                      std::string_view text, std::string_view link) = 0;
};

// The social-network SDK: initialise once, then report that the app is active.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // Calls `done(success)` on the frame loop; `visibility(shown)` whenever the SDK covers or uncovers the
  // game.
  virtual void Initialize(std::function<void(bool)> done, std::function<void(bool)> visibility) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace lumora
