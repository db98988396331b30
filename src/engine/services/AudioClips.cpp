#include "engine/services/AudioClips.h"

#include <array>

namespace lumora {
namespace {

struct ClipInfo {
  std::string_view name;
  double seconds;
};

// Indexed by AudioClipId.
constexpr std::array<ClipInfo, kAudioClipCount> kClips = {{
    {"Whoosh", 0.6},
    {"SellRools", 0.5},
    {"Pop", 0.25},
    {"MergeWhoosh", 0.7},
    {"IncomeUpgrade", 0.9},
}};

const ClipInfo* Find(AudioClipId clip) {
  const int index = static_cast<int>(clip);
  if (index < 0 || index >= kAudioClipCount) return nullptr;
  return &kClips[static_cast<size_t>(index)];
}

}  // namespace

double ClipDurationSeconds(AudioClipId clip) {
  const ClipInfo* info = Find(clip);
  return info ? info->seconds : 0.0;
}

std::string_view ClipName(AudioClipId clip) {
  const ClipInfo* info = Find(clip);
  return info ? info->name : std::string_view();
}

}  // namespace lumora
