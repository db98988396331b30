#pragma once

#include "engine/Component.h"
#include "engine/services/PresentationServices.h"

namespace lumora {

// One voice of the platform's audio device, as the scene sees it: a clip, a volume, play once.
// Without a device it plays nothing and never reports playing.
class AudioSource final : public Component {
 public:
  AudioClipId clip = AudioClipId::None;
  float volume = 1.0f;
  int voice = -1;  // index into the platform's AudioDevice

  void Play();
  bool isPlaying() const;

 private:
  AudioDevice* Device() const;

  mutable bool reportedBadVoice_ = false;
};

}  // namespace lumora
