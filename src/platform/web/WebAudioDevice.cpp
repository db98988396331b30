/*
 * Plays synthesised clips on a fixed set of OpenAL sources, while a countdown per voice decides
 * what counts as playing. LoadClips must supply the table before Play can start one of its clips;
 * Play then sets the countdown and records the play, and Advance moves the clock and the
 * countdowns. Without an open context the same bookkeeping goes on and only the OpenAL calls are
 * left out.
 */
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
  // Clamped before scaling, so a loud sample cannot overflow 16 bits: 1.5 becomes 32767, -1.0
  // becomes -32767, and 0.5 becomes 16383 because the cast drops the fraction.
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
  return pcm;
}

}  // namespace

WebAudioDevice::WebAudioDevice(bool openOutput) {
  if (openOutput) OpenOutput();
}

void WebAudioDevice::LoadClips(AudioClipTable clips) {
  // A table with the same address and length counts as already loaded, so a repeated call neither
  // cuts off voices nor synthesises the clips again.
  if (clips.data() == clips_.data() && clips.size() == clips_.size()) return;
  for (Voice& v : voices_) v = Voice{};
  if (context_) {
    // A source that is playing cannot change its buffer, and DeleteBuffers is about to detach
    // them.
    for (const ALuint source : sources_) alSourceStop(source);
    DeleteBuffers();
  }
  clips_ = clips;
  if (context_) LoadBuffers();
}

void WebAudioDevice::LoadBuffers() {
  buffers_.assign(clips_.size(), 0);
  if (!buffers_.empty()) alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  for (size_t i = 0; i < buffers_.size(); ++i) {
    const std::vector<int16_t> pcm =
        ToPcm16(SynthesiseClip(clips_, static_cast<AudioClipId>(static_cast<int>(i)), kSampleRate));
    // OpenAL refuses empty buffers; a clip without samples stays an unfilled one that is never played.
    if (pcm.empty()) continue;
    alBufferData(buffers_[i], AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
  }
  if (alGetError() != AL_NO_ERROR) Log::Error("audio: OpenAL reported an error while loading the clips");
}

void WebAudioDevice::DeleteBuffers() {
  // OpenAL refuses to delete a buffer that a source still holds, so detaching comes before
  // deleting.
  for (const ALuint source : sources_) alSourcei(source, AL_BUFFER, 0);
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  buffers_.clear();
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
  // Set only once the context is current: after a failure above both stay null, and context_ is
  // what the other methods test for sound.
  device_ = device;
  context_ = context;
  alGenSources(kVoiceCount, sources_.data());
  LoadBuffers();
}

void WebAudioDevice::CloseOutput() {
  if (!context_) return;
  // Buffers and sources belong to the context and go while it is still current; the device can be
  // closed only after its context is destroyed.
  DeleteBuffers();
  alDeleteSources(kVoiceCount, sources_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
}

void WebAudioDevice::Play(int voice, AudioClipId clip, float volume) {
  const std::optional<PlayRequest> request = CheckPlayRequest(voice, kVoiceCount, clips_, clip, volume);
  if (!request) return;
  Voice& v = voices_[request->voice];
  const ALuint source = sources_[request->voice];
  // Needed for a new clip as well as for a stop, since a playing source does not accept another
  // buffer.
  if (context_) alSourceStop(source);
  if (request->Stops()) {
    v = Voice{};
    return;
  }
  const size_t index = static_cast<size_t>(request->clip);
  v.clip = request->clip;
  v.remaining = clips_[index].seconds;
  plays_.Push(AudioPlay{clock_, static_cast<int>(request->voice), clip, request->gain});
  // A clip of no length ends here, already recorded, so its unfilled buffer is never attached.
  if (!context_ || v.remaining <= 0.0 || index >= buffers_.size()) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[index]));
  alSourcef(source, AL_GAIN, request->gain);
  alSourcePlay(source);
}

bool WebAudioDevice::IsPlaying(int voice) const {
  if (!IsVoice(voice, kVoiceCount)) return false;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  // The clip number stays set after the clip has run out, so the countdown decides: 0.5 seconds
  // started and 0.6 advanced leaves -0.1, which is not playing.
  return v.clip >= 0 && v.remaining > 0.0;
}

void WebAudioDevice::Advance(double dt) {
  // One infinite or NaN step would spoil the clock and the countdowns for good, and a negative one
  // would lengthen the clips.
  if (!std::isfinite(dt) || dt <= 0.0) return;
  clock_ += dt;
  for (Voice& v : voices_)
    if (v.clip >= 0) v.remaining -= dt;
}

}  // namespace lumora
