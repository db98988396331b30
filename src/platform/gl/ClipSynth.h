#pragma once

#include <vector>

#include "engine/services/PresentationServices.h"

namespace lumora {

// The game's five sounds, made from noise and tones at start so no sound file ships. Mono samples in
// -1..1, exactly as long as the shared clip table says; empty for None and unknown ids.
std::vector<float> SynthesiseClip(AudioClipId clip, int sampleRate);

}  // namespace lumora
