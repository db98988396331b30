/*
 * Finds clips by using the id as an index into the table; the duration and name helpers share that
 * checked lookup.
 */
#include "engine/services/AudioClips.h"

namespace lumora {

const AudioClip* FindClip(AudioClipTable table, AudioClipId clip) {
  const int index = static_cast<int>(clip);
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  // Points into the caller's table, so it lasts only as long as those rows do.
  return &table[static_cast<size_t>(index)];
}

double ClipDurationSeconds(AudioClipTable table, AudioClipId clip) {
  const AudioClip* row = FindClip(table, clip);
  return row ? row->seconds : 0.0;
}

std::string_view ClipName(AudioClipTable table, AudioClipId clip) {
  const AudioClip* row = FindClip(table, clip);
  return row ? row->name : std::string_view();
}

}  // namespace lumora
