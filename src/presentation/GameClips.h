#pragma once

#include "engine/services/AudioClips.h"

namespace lumora {

// The game's five sounds, by their place in GameClips().
namespace GameClip {
inline constexpr AudioClipId Whoosh{0};
inline constexpr AudioClipId SellRools{1};
inline constexpr AudioClipId Pop{2};
inline constexpr AudioClipId MergeWhoosh{3};
inline constexpr AudioClipId IncomeUpgrade{4};
}  // namespace GameClip

// Names, lengths and recipes of those sounds; the audio manager hands the table to the device.
AudioClipTable GameClips();

}  // namespace lumora
