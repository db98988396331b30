/*
 * Mixes the game's voices into mono float sound from clips it synthesises itself. LoadClips starts
 * a synthesis thread, Play waits for it and sets up a voice, and the voices are then moved by Mix
 * on SDL's output thread or, without a device, by Advance. The mutex guards the voices and
 * counters; clips_ is written outside it, which works because a voice gets a clip only after the
 * synthesis thread has been joined.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "platform/gl/ClipSynth.h"
#include "platform/gl/PlayRequest.h"

namespace lumora {
namespace {

// Keeps three loud voices from clipping harshly.
float SoftClip(float v) {
  // Quiet sound passes almost unchanged and loud sound is squeezed: 0.1 gives about 0.097, 1.0
  // about 0.77.
  return v / (1.0f + std::abs(v) * 0.3f);
}

const std::vector<float>& NoSamples() {
  static const std::vector<float> none;
  return none;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(bool openOutput) {
  if (openOutput) OpenOutput();
}

void SdlAudioDevice::LoadClips(AudioClipTable clips) {
  // The same table is recognised by address and length; its contents are not compared.
  if (clips.data() == table_.data() && clips.size() == table_.size()) return;
  // Assigning to a std::thread that is still joinable ends the program, so an earlier synthesis
  // must finish first.
  WaitForClips();
  {
    // No voice may go on mixing a clip of the old table.
    std::lock_guard lock(mutex_);
    voices_.fill(Voice{});
    table_ = clips;
  }
  // Synthesis takes a while and no clip plays before the first frame, so it runs beside the boot.
  synth_ = std::thread([this, clips] {
    std::vector<std::vector<float>> made(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
      made[i] = SynthesiseClip(clips, static_cast<AudioClipId>(static_cast<int>(i)), kSampleRate);
    clips_ = std::move(made);
  });
}

// The synthesis thread writes into this object, so it is joined first. Closing the device then
// ends the callbacks before the members they use are destroyed.
SdlAudioDevice::~SdlAudioDevice() {
  WaitForClips();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::OpenOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no sound output (") + SDL_GetError() + "); playing silently");
    return;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the output wants, so the mixer always sees mono float at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Info(std::string("audio: cannot open the sound output (") + SDL_GetError() + "); playing silently");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // SDL counts bytes: 2048 of them are 512 mono samples.
  device->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioDevice::WaitForClips() const {
  if (synth_.joinable()) synth_.join();
}

const std::vector<float>& SdlAudioDevice::ClipSamples(AudioClipId clip) const {
  WaitForClips();
  const int index = static_cast<int>(clip);
  if (index < 0 || static_cast<size_t>(index) >= clips_.size()) return NoSamples();
  return clips_[static_cast<size_t>(index)];
}

void SdlAudioDevice::Play(int voice, AudioClipId clip, float volume) {
  const std::optional<PlayRequest> request = CheckPlayRequest(voice, kVoiceCount, table_, clip, volume);
  if (!request) return;
  // Waiting before taking the mutex keeps the output thread from being held up in Mix.
  WaitForClips();
  std::lock_guard lock(mutex_);
  Voice& v = voices_[request->voice];
  if (request->Stops()) {
    v = Voice{};
    return;
  }
  v.clip = request->clip;
  v.position = 0;
  v.volume = request->gain;
  ++plays_;
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  if (!IsVoice(voice, kVoiceCount)) return false;
  std::lock_guard lock(mutex_);
  const Voice& v = voices_[static_cast<size_t>(voice)];
  return v.clip >= 0 && v.position < clips_[static_cast<size_t>(v.clip)].size();
}

int SdlAudioDevice::PlayCount() const {
  std::lock_guard lock(mutex_);
  return plays_;
}

void SdlAudioDevice::Advance(double dt) {
  // With a real output the output's own clock moves the voices.
  if (device_ != 0 || !std::isfinite(dt) || dt <= 0.0) return;
  std::lock_guard lock(mutex_);
  // Keeps the fraction for later calls: three steps of 0.00001 s add 0.48 samples each, and the
  // third moves the voices by 1 and leaves 0.44.
  pendingSamples_ += dt * kSampleRate;
  const auto whole = static_cast<size_t>(pendingSamples_);
  pendingSamples_ -= static_cast<double>(whole);
  for (Voice& v : voices_)
    if (v.clip >= 0) v.position += whole;
}

void SdlAudioDevice::Mix(float* out, int frames) {
  if (frames <= 0) return;
  const auto count = static_cast<size_t>(frames);
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.clip < 0) continue;
    const std::vector<float>& clip = clips_[static_cast<size_t>(v.clip)];
    // Near a clip's end only the rest is added: at position 800 of 1000 with 512 wanted, n is 200.
    // The position still moves by 512, to 1312, and IsPlaying then answers false.
    const size_t n = v.position < clip.size() ? std::min(count, clip.size() - v.position) : 0;
    for (size_t i = 0; i < n; ++i) out[i] += clip[v.position + i] * v.volume;
    v.position += count;
  }
  for (size_t i = 0; i < count; ++i) out[i] = SoftClip(out[i]);
}

}  // namespace lumora
