#include "presentation/InGameAudioManager.h"

#include "engine/services/PresentationServices.h"
#include "engine/services/Services.h"
#include "persistence/PrefUtility.h"
#include "presentation/AudioSource.h"

namespace lumora {

void InGameAudioManager::Awake() {
  Instance = this;
  if (AudioDevice* audio = Services::Current().audio) audio->LoadClips(GameClips());
}

void InGameAudioManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InGameAudioManager::PlayAudio(AudioClipId clip, float volume) {
  // The first source doubles as the switch a designer uses to mute the whole player.
  if (!PrefUtility::GetSoundState() || !source[0] || !source[0]->isActiveAndEnabled()) return;
  for (AudioSource* s : source) {
    if (!s || s->isPlaying()) continue;
    s->clip = clip;
    s->volume = volume;
    s->Play();
    return;
  }
}

}  // namespace lumora
