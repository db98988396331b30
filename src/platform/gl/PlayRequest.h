#pragma once

#include <cstddef>
#include <optional>

#include "engine/services/PresentationServices.h"

namespace lumora {

// A Play call on one of a device's voices, checked once for every device that mixes the clip table.
struct PlayRequest {
  size_t voice = 0;
  int clip = -1;      // index into the clip table; -1 stops the voice
  float gain = 0.0f;  // 0..1; a volume that is not a number is silent
  bool Stops() const { return clip < 0; }
};

bool IsVoice(int voice, int voiceCount);

// A voice out of range or an unknown clip is logged and answers nothing: the device ignores the call.
std::optional<PlayRequest> CheckPlayRequest(int voice, int voiceCount, AudioClipTable clips, AudioClipId clip,
                                            float volume);

}  // namespace lumora
