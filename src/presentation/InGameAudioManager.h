#pragma once

#include <array>

#include "engine/Component.h"
#include "presentation/GameClips.h"

namespace lumora {

class AudioSource;

// The game's sound player: up to three overlapping sounds, anything beyond that is dropped.
class InGameAudioManager final : public Component {
 public:
  static inline InGameAudioManager* Instance = nullptr;

  static constexpr float kWhooshVolume = 0.5f;
  static constexpr float kSellVolume = 0.35f;
  static constexpr float kPopVolume = 0.4f;
  static constexpr float kMergeWhooshVolume = 0.25f;
  static constexpr float kIncomeUpgradeVolume = 0.3f;

  std::array<AudioSource*, 3> source{};
  AudioClipId Whoosh = GameClip::Whoosh;
  AudioClipId SellRools = GameClip::SellRools;
  AudioClipId Pop = GameClip::Pop;
  AudioClipId MergeWhoosh = GameClip::MergeWhoosh;
  AudioClipId IncomeUpgrade = GameClip::IncomeUpgrade;

  // Hands the device the game's clip table, so it is ready before anything plays.
  void Awake() override;
  void OnDestroy() override;

  void Initialize() {}
  void PlayAudio(AudioClipId clip, float volume);

  void PlayIncomeUpgrade() { PlayAudio(IncomeUpgrade, kIncomeUpgradeVolume); }
  void PlayMergeWhoosh() { PlayAudio(MergeWhoosh, kMergeWhooshVolume); }
  void PlayPop() { PlayAudio(Pop, kPopVolume); }
  void PlayWhoosh() { PlayAudio(Whoosh, kWhooshVolume); }
  void PlaySell() { PlayAudio(SellRools, kSellVolume); }
};

}  // namespace lumora
