/*
 * Plays one clip on a numbered voice of the current audio device. Both public methods go through
 * Device(), which looks the device up on each call and yields null when there is none or the voice
 * is out of range.
 */
#include "presentation/AudioSource.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/services/Services.h"

namespace lumora {

AudioDevice* AudioSource::Device() const {
  AudioDevice* device = Services::Current().audio;
  if (!device) return nullptr;
  // With four voices, 0 to 3 pass; the default -1 fails.
  if (voice >= 0 && voice < device->VoiceCount()) return device;
  // Once per source: a miswired voice would otherwise log on every sound.
  if (!reportedBadVoice_) {
    reportedBadVoice_ = true;
    Log::Error("AudioSource on " + gameObject().name() + ": voice " + std::to_string(voice) +
               " is not one of the device's " + std::to_string(device->VoiceCount()));
  }
  return nullptr;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || clip == AudioClipId::None) return;
  if (AudioDevice* device = Device()) device->Play(voice, clip, volume);
}

bool AudioSource::isPlaying() const {
  const AudioDevice* device = Device();
  return device && device->IsPlaying(voice);
}

}  // namespace lumora
