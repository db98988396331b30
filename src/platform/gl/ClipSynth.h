#pragma once

#include <vector>

#include "engine/services/AudioClips.h"

namespace lumora {

// A clip of the game's table made by its recipe: mono samples in -1..1, exactly as long as the table
// says, peaking at the same level with short fades at both ends; empty for None and unknown ids.
std::vector<float> SynthesiseClip(AudioClipTable table, AudioClipId clip, int sampleRate);

}  // namespace lumora
