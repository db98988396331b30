/*
 * Synthesises the game's sounds from formulas instead of loading recordings. Each recipe receives
 * a buffer already sized for its clip plus the sample rate, and writes every sample in order.
 * Noise, filter and phase state live inside one recipe call, so clips do not influence each other.
 * The table at the end ties each recipe to its name and its length in seconds.
 */
#include "presentation/GameClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lumora {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Reproducible white noise: the clips sound the same on every start.
class Noise {
 public:
  // The seed must not be zero: shifts and xors keep a zero state at zero, and Next would return -1
  // for good.
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state to about -1..1; a state of
    // 3221225472 gives 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A state-variable band-pass, swept by the caller sample by sample.
class BandPass {
 public:
  float Step(float in, float cutoffHz, float q, float rate) {
    // The cap at 0.24 of the sample rate keeps the feedback factor near 1.37 at most, so a high
    // cutoff cannot drive the filter into runaway growth.
    const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoffHz / rate, 0.24f));
    low_ += f * band_;
    const float high = in - low_ - band_ / q;
    band_ += f * high;
    return band_;
  }

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

// Rises and falls once over the clip; `peakAt` is where the top sits (0..1).
float Swell(float t, float peakAt) {
  // The rise is a quarter sine, the fall a squared ramp: halfway up the level is about 0.71,
  // halfway down 0.25.
  if (t < peakAt) return std::sin(0.5f * std::numbers::pi_v<float> * t / peakAt);
  const float fall = (t - peakAt) / (1.0f - peakAt);
  return std::max(0.0f, 1.0f - fall) * std::max(0.0f, 1.0f - fall);
}

float Bell(float seconds, float hz, float decay) {
  // Silence before zero lets a caller delay a note by subtracting its start time.
  if (seconds < 0.0f) return 0.0f;
  const float phase = kTwoPi * hz * seconds;
  return (std::sin(phase) + 0.35f * std::sin(2.0f * phase)) * std::exp(-seconds * decay);
}

void Whoosh(std::vector<float>& s, float rate, float fromHz, float toHz, float peakAt, uint32_t seed) {
  Noise noise(seed);
  BandPass filter;
  const float n = static_cast<float>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / n;
    // The sweep moves by equal ratios, not equal steps: from 500 to 2400 Hz the midpoint is about
    // 1095 Hz.
    const float cutoff = fromHz * std::pow(toHz / fromHz, t);
    s[i] = filter.Step(noise.Next(), cutoff, 1.6f, rate) * Swell(t, peakAt);
  }
}

void Sell(std::vector<float>& s, float rate) {
  Noise noise(0x5E11);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float click = t < 0.02f ? noise.Next() * (1.0f - t / 0.02f) * 0.5f : 0.0f;
    s[i] = click + Bell(t, 1318.5f, 9.0f) + 0.8f * Bell(t - 0.09f, 1975.5f, 8.0f);
  }
}

void Pop(std::vector<float>& s, float rate) {
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float hz = 300.0f + 700.0f * std::exp(-t * 30.0f);
    // The pitch falls from 1000 towards 300 Hz, so phase is summed sample by sample; multiplying
    // the current pitch by the time would bend it wrongly.
    phase += kTwoPi * hz / rate;
    s[i] = std::sin(phase) * std::exp(-t * 22.0f);
  }
}

void MergeWhoosh(std::vector<float>& s, float rate) {
  // Whoosh overwrites the buffer, so it must run before the rising tone is added.
  Whoosh(s, rate, 300.0f, 3200.0f, 0.65f, 0x3E26);
  float phase = 0.0f;
  const float n = static_cast<float>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / n;
    phase += kTwoPi * (180.0f + 420.0f * t) / rate;
    s[i] += 0.35f * std::sin(phase) * Swell(t, 0.7f);
  }
}

void Upgrade(std::vector<float>& s, float rate) {
  // A rising major arpeggio, each note a soft triangle that rings out.
  constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  constexpr float kStep = 0.12f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = 0.0f;
    for (size_t k = 0; k < std::size(kNotes); ++k) {
      const float local = t - kStep * static_cast<float>(k);
      if (local < 0.0f) continue;
      const float cycle = std::fmod(local * kNotes[k], 1.0f);
      const float triangle = 4.0f * std::abs(cycle - 0.5f) - 1.0f;
      // The triangle starts at its peak of 1, so a 5 ms fade-in keeps each note from clicking. The
      // last note enters at 0.36 s.
      v += triangle * std::exp(-local * 5.0f) * std::min(1.0f, local / 0.005f);
    }
    s[i] = v;
  }
}

void PlainWhoosh(std::vector<float>& s, float rate) {
  Whoosh(s, rate, 500.0f, 2400.0f, 0.35f, 0x7700);
}

// Indexed by the GameClip ids.
constexpr std::array<AudioClip, 5> kClips = {{
    {"Whoosh", 0.6, PlainWhoosh},
    {"SellRools", 0.5, Sell},
    {"Pop", 0.25, Pop},
    {"MergeWhoosh", 0.7, MergeWhoosh},
    {"IncomeUpgrade", 0.9, Upgrade},
}};

}  // namespace

AudioClipTable GameClips() {
  return kClips;
}

}  // namespace lumora
