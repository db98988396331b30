#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"
#include "engine/persistence/MemoryPreferenceStore.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PresentationServices.h"
#include "engine/services/Services.h"
#include "frame/GlobalVariables.h"
#include "support/StandInRenderer.h"

namespace lumora::test {

// Voices that stay busy for a fixed clip length of advanced time.
class TestAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    AudioClipId clip = AudioClipId::None;
    float volume = 0.0f;
    double remaining = 0.0;
  };
  static constexpr double kClipSeconds = 0.3;

  int VoiceCount() const override { return static_cast<int>(voices.size()); }
  void LoadClips(AudioClipTable) override {}
  void Play(int voice, AudioClipId clip, float volume) override {
    voices[static_cast<size_t>(voice)] = {clip, volume, kClipSeconds};
    ++plays;
  }
  bool IsPlaying(int voice) const override { return voices[static_cast<size_t>(voice)].remaining > 0.0; }
  void Advance(double dt) override {
    for (Voice& v : voices) v.remaining = v.remaining > dt ? v.remaining - dt : 0.0;
  }

  std::vector<Voice> voices = std::vector<Voice>(3);
  int plays = 0;
};

// Keeps what it was asked to play, the way a headless phone would.
class TestHaptics final : public HapticsService {
 public:
  void Play(HapticPreset preset) override { played.push_back(preset); }
  std::vector<HapticPreset> played;
};

// A scene with the platform services above installed; everything process-wide is put back afterwards.
class PresentationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    savedServices_ = Services::Current();
    savedHaptic_ = GlobalVariables::IsHapticActive;
    savedSound_ = GlobalVariables::IsSoundActive;
    Services& services = Services::Current();
    services.audio = &audio;
    services.haptics = &haptics;
    services.prefs = &prefs;
    // These effects are looked at: the scene counts as drawn.
    services.renderer = &renderer_;
  }

  void TearDown() override {
    Services::Current() = savedServices_;
    GlobalVariables::IsHapticActive = savedHaptic_;
    GlobalVariables::IsSoundActive = savedSound_;
  }

  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) {
      scene.Tick(dt);
      audio.Advance(dt);
    }
  }

  TestAudioDevice audio;
  TestHaptics haptics;
  MemoryPreferenceStore prefs;
  Scene scene;  // declared last: it goes before the services it may use

 private:
  Services savedServices_;
  test::StandInRenderer renderer_;
  bool savedHaptic_ = false;
  bool savedSound_ = true;
};

}  // namespace lumora::test
