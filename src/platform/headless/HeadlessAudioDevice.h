#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/RecentRecords.h"
#include "engine/services/PresentationServices.h"

namespace lumora {

struct AudioPlay {
  double time = 0.0;  // the device clock: the sum of Advance steps so far
  int voice = 0;
  AudioClipId clip = AudioClipId::None;
  float volume = 0.0f;
};

// Voices with no sound: each stays busy for its clip's length of advanced time, and plays are recorded.
class HeadlessAudioDevice : public AudioDevice {
 public:
  static constexpr int kVoiceCount = 3;
  // Plays kept: hours of payments and sales; older ones make room for new ones.
  static constexpr size_t kKeptPlays = 8192;

  int VoiceCount() const override { return kVoiceCount; }
  void LoadClips(AudioClipTable clips) override { clips_ = clips; }
  // Clip None stops the voice. A voice outside 0..kVoiceCount-1 or an unknown clip is logged and ignored.
  void Play(int voice, AudioClipId clip, float volume) override;
  bool IsPlaying(int voice) const override;
  void Advance(double dt) override;

  const RecentRecords<AudioPlay>& Plays() const { return plays_; }
  double Clock() const { return clock_; }

 private:
  AudioClipTable clips_;
  std::array<double, kVoiceCount> remaining_{};  // seconds of clip left per voice
  RecentRecords<AudioPlay> plays_{kKeptPlays};
  double clock_ = 0.0;
};

}  // namespace lumora
