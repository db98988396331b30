/*
 * Simulates playback as a countdown. Play loads a voice with its clip's length, Advance drains
 * every voice by the same step, and IsPlaying reads what is left, so a voice falls silent only
 * through Advance or a Play of None.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/services/AudioClips.h"

namespace lumora {
namespace {

// Frame steps rarely sum to a clip length exactly; without this slack a voice would linger a frame.
constexpr double kSlackSeconds = 1e-9;

bool IsVoice(int voice) {
  return voice >= 0 && voice < HeadlessAudioDevice::kVoiceCount;
}

}  // namespace

void HeadlessAudioDevice::Play(int voice, AudioClipId clip, float volume) {
  if (!IsVoice(voice)) {
    Log::Error("audio: no voice " + std::to_string(voice));
    return;
  }
  const size_t slot = static_cast<size_t>(voice);
  if (clip == AudioClipId::None) {
    remaining_[slot] = 0.0;
    return;
  }
  const double seconds = ClipDurationSeconds(clips_, clip);
  if (seconds <= 0.0) {
    Log::Error("audio: unknown clip " + std::to_string(static_cast<int>(clip)));
    return;
  }
  // A busy voice restarts: the new length replaces whatever was left.
  remaining_[slot] = seconds;
  // std::clamp would pass NaN through, so non-finite volumes become 0 first; 1.5 is recorded as 1.
  const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  plays_.Push(AudioPlay{clock_, voice, clip, level});
}

bool HeadlessAudioDevice::IsPlaying(int voice) const {
  return IsVoice(voice) && remaining_[static_cast<size_t>(voice)] > kSlackSeconds;
}

void HeadlessAudioDevice::Advance(double dt) {
  // A NaN or infinite step would spoil the clock for good, and a negative one would lengthen busy
  // voices.
  if (!std::isfinite(dt) || dt <= 0.0) return;
  clock_ += dt;
  for (double& left : remaining_) left = std::max(0.0, left - dt);
}

}  // namespace lumora
