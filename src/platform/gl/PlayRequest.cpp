/*
 * Validates a Play call, voice first and then clip, and turns it into plain indices and a gain a
 * mixer can use directly.
 */
#include "platform/gl/PlayRequest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/services/AudioClips.h"

namespace lumora {

bool IsVoice(int voice, int voiceCount) {
  return voice >= 0 && voice < voiceCount;
}

std::optional<PlayRequest> CheckPlayRequest(int voice, int voiceCount, AudioClipTable clips, AudioClipId clip,
                                            float volume) {
  if (!IsVoice(voice, voiceCount)) {
    Log::Error("audio: no voice " + std::to_string(voice));
    return std::nullopt;
  }
  PlayRequest request;
  request.voice = static_cast<size_t>(voice);
  // Stopping is a valid request, answered before the table lookup with the default clip of -1.
  if (clip == AudioClipId::None) return request;
  const int index = static_cast<int>(clip);
  if (!FindClip(clips, clip)) {
    Log::Error("audio: unknown clip " + std::to_string(index));
    return std::nullopt;
  }
  request.clip = index;
  // NaN and infinities become silence, as clamp alone would let NaN through; 1.5 becomes 1.
  request.gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return request;
}

}  // namespace lumora
