/*
 * Runs a clip's recipe from the table into a buffer of silence, then evens out its level and fades
 * its ends.
 */
#include "platform/gl/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {

constexpr float kPeak = 0.8f;
constexpr float kEdgeSeconds = 0.003f;

// Peak to kPeak and short fades at both ends, so no clip clicks when it starts or is cut.
void Finish(std::vector<float>& s, float rate) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  // A silent clip gets gain 0 instead of a division by zero; a peak of 0.4 gets gain 2.
  const float gain = peak > 0.0f ? kPeak / peak : 0.0f;
  // At 44100 Hz a fade is 132 samples; half the clip is the limit, so the two fades of a very
  // short clip do not overlap.
  const size_t edge = std::min(s.size() / 2, static_cast<size_t>(kEdgeSeconds * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    float g = gain;
    if (i < edge) g *= static_cast<float>(i) / static_cast<float>(edge);
    const size_t fromEnd = s.size() - 1 - i;
    if (fromEnd < edge) g *= static_cast<float>(fromEnd) / static_cast<float>(edge);
    s[i] *= g;
  }
}

}  // namespace

std::vector<float> SynthesiseClip(AudioClipTable table, AudioClipId clip, int sampleRate) {
  const AudioClip* row = FindClip(table, clip);
  if (!row || !row->synthesise || row->seconds <= 0.0 || sampleRate <= 0) return {};
  std::vector<float> s(static_cast<size_t>(std::lround(row->seconds * sampleRate)), 0.0f);
  const float rate = static_cast<float>(sampleRate);
  row->synthesise(s, rate);
  Finish(s, rate);
  return s;
}

}  // namespace lumora
