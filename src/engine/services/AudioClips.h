#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace lumora {

// A clip as the game names it: an index into the clip table the game hands its audio device.
enum class AudioClipId : int { None = -1 };

// One row of that table: a name for logs, a length, and how the sound is made (from noise and tones at
// start, so no sound file ships). `synthesise` fills `samples`, already sized to the clip's length, with
// mono samples at `sampleRate`; the device evens out its level and edges.
struct AudioClip {
  std::string_view name;
  double seconds = 0.0;
  void (*synthesise)(std::vector<float>& samples, float sampleRate) = nullptr;
};

using AudioClipTable = std::span<const AudioClip>;

// The table's row for `clip`; null for None and for ids outside the table.
const AudioClip* FindClip(AudioClipTable table, AudioClipId clip);
// Seconds the clip lasts; 0 for None and for ids outside the table.
double ClipDurationSeconds(AudioClipTable table, AudioClipId clip);
// The clip's name for logs; empty for None and for ids outside the table.
std::string_view ClipName(AudioClipTable table, AudioClipId clip);

}  // namespace lumora
