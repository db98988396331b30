#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/AudioClips.h"
#include "engine/services/PresentationServices.h"

namespace lumora {

// Three voices mixed into the default sound output. The clips are synthesised on a thread of their own
// when the game hands over its table (before its first frame); the first play (or look at a clip) waits
// for them.
// Without an output (none asked for, none available) it is silent and its voices keep time through
// Advance, as the headless device does, so the game hears the same "is playing" either way.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kVoiceCount = 3;
  static constexpr int kSampleRate = 48000;

  explicit SdlAudioDevice(bool openOutput);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int VoiceCount() const override { return kVoiceCount; }
  void LoadClips(AudioClipTable clips) override;
  // Clip None stops the voice; a voice out of range or an unknown clip is logged and ignored.
  void Play(int voice, AudioClipId clip, float volume) override;
  bool IsPlaying(int voice) const override;
  void Advance(double dt) override;

  bool HasOutput() const { return device_ != 0; }
  int PlayCount() const;
  const std::vector<float>& ClipSamples(AudioClipId clip) const;
  // Adds the voices into `out` (mono, `frames` samples, overwritten) and moves them on.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    int clip = -1;
    size_t position = 0;
    float volume = 0.0f;
  };

  void OpenOutput();
  // Only the game's thread calls it; the output thread mixes only clips a play has waited for.
  void WaitForClips() const;
  static void Callback(void* self, uint8_t* stream, int bytes);

  AudioClipTable table_;
  std::vector<std::vector<float>> clips_;
  mutable std::thread synth_;
  std::array<Voice, kVoiceCount> voices_{};
  mutable std::mutex mutex_;  // the output thread mixes while the game starts voices
  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  int plays_ = 0;
  double pendingSamples_ = 0.0;
};

}  // namespace lumora
