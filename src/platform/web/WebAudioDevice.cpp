#include "platform/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/gl/ClipSynth.h"
#include "platform/gl/PlayRequest.h"

namespace lumora {
namespace {

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
  return pcm;
}

}  // namespace

WebAudioDevice::WebAudioDevice(bool openOutput) {
  for (int i = 0; i < kAudioClipCount; ++i)
    durations_[static_cast<size_t>(i)] = ClipDurationSeconds(static_cast<AudioClipId>(i));
  if (openOutput) OpenOutput();
}

WebAudioDevice::~WebAudioDevice() {
  CloseOutput();
}

void WebAudioDevice::OpenOutput() {
  auto* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("audio: no sound output in this browser; playing silently");
    return;
  }
  auto* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Info("audio: cannot start the sound output; playing silently");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return;
  }
  device_ = device;
  context_ = context;
  alGenBuffers(kAudioClipCount, buffers_.data());
  for (int i = 0; i < kAudioClipCount; ++i) {
    const std::vector<int16_t> pcm = ToPcm16(SynthesiseClip(static_cast<AudioClipId>(i), kSampleRate));
    // OpenAL refuses empty buffers; None stays an unfilled one that is never played.
    if (pcm.empty()) continue;
    alBufferData(buffers_[static_cast<size_t>(i)], AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
  }
  alGenSources(kVoiceCount, sources_.data());
  if (alGetError() != AL_NO_ERROR) Log::Error("audio: OpenAL reported an error while loading the clips");
}

void WebAudioDevice::CloseOutput() {
  if (!context_) return;
  alDeleteSources(kVoiceCount, sources_.data());
  alDeleteBuffers(kAudioClipCount, buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
}

void WebAudioDevice::Play(int voice, AudioClipId clip, float volume) {
  const std::optional<PlayRequest> request = CheckPlayRequest(voice, kVoiceCount, clip, volume);
  if (!request) return;
  Voice& v = voices_[request->voice];
  const ALuint source = sources_[request->voice];
  if (context_) alSourceStop(source);
  if (request->Stops()) {
    v = Voice{};
    return;
  }
  const size_t index = static_cast<size_t>(request->clip);
  v.clip = request->clip;
  v.remaining = durations_[index];
  plays_.Push(AudioPlay{clock_, static_cast<int>(request->voice), clip, request->gain});
  if (!context_ || v.remaining <= 0.0) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[index]));
  alSourcef(source, AL_GAIN, request->gain);
  alSourcePlay(source);
}

bool WebAudioDevice::IsPlaying(int voice) const {
  if (!IsVoice(voice, kVoiceCount)) return false;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  return v.clip >= 0 && v.remaining > 0.0;
}

void WebAudioDevice::Advance(double dt) {
  if (!std::isfinite(dt) || dt <= 0.0) return;
  clock_ += dt;
  for (Voice& v : voices_)
    if (v.clip >= 0) v.remaining -= dt;
}

}  // namespace lumora
