#pragma once

#include <string_view>

#include "engine/services/PresentationServices.h"

namespace lumora {

// The clip table every audio backend shares, so a headless voice stays busy exactly as long as the
// synthesised sound lasts.
inline constexpr int kAudioClipCount = 5;

// Seconds the clip lasts; 0 for None and for ids outside the table.
double ClipDurationSeconds(AudioClipId clip);
// The clip's name for logs; empty for None and for ids outside the table.
std::string_view ClipName(AudioClipId clip);

}  // namespace lumora
