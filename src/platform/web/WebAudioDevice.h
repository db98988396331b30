#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/services/AudioClips.h"
#include "engine/services/PresentationServices.h"
#include "platform/headless/HeadlessAudioDevice.h"

namespace lumora {

// Three voices through the browser's OpenAL (Web Audio underneath), one buffer per synthesised clip. The
// voices keep time on the game's clock, not the page's audio clock: a page whose audio is still locked
// until the first touch must not leave the game thinking a voice plays for ever. Every clip a voice starts
// is recorded, heard or not, so the page's driver reports sounds as the headless one does.
class WebAudioDevice final : public AudioDevice {
 public:
  static constexpr int kVoiceCount = 3;
  static constexpr int kSampleRate = 44100;
  static constexpr size_t kKeptPlays = HeadlessAudioDevice::kKeptPlays;

  explicit WebAudioDevice(bool openOutput);
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  int VoiceCount() const override { return kVoiceCount; }
  void LoadClips(AudioClipTable clips) override;
  // Clip None stops the voice; a voice out of range or an unknown clip is logged and ignored.
  void Play(int voice, AudioClipId clip, float volume) override;
  bool IsPlaying(int voice) const override;
  void Advance(double dt) override;

  bool HasOutput() const { return context_ != nullptr; }
  int PlayCount() const { return static_cast<int>(plays_.Total()); }
  const RecentRecords<AudioPlay>& Plays() const { return plays_; }

 private:
  struct Voice {
    int clip = -1;
    double remaining = 0.0;  // seconds of the clip still to play
  };

  void OpenOutput();
  void CloseOutput();

  std::array<Voice, kVoiceCount> voices_{};
  void LoadBuffers();
  void DeleteBuffers();

  AudioClipTable clips_;
  std::vector<uint32_t> buffers_;  // one per clip while the output is open
  std::array<uint32_t, kVoiceCount> sources_{};
  void* device_ = nullptr;
  void* context_ = nullptr;
  RecentRecords<AudioPlay> plays_{kKeptPlays};
  double clock_ = 0.0;  // the sum of Advance steps, as the headless device keeps it
};

}  // namespace lumora
