#pragma once

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

// A particle burst whose look the game sets and the renderer draws: it plays for `duration` seconds.
class ParticleEffect final : public Component {
 public:
  Color startColor{1, 1, 1, 1};
  Gradient colorOverLifetime = Gradient::Solid(Color{});
  float duration = 1.0f;
  int particleCount = 24;
  bool playOnAwake = true;

  void Awake() override {
    if (playOnAwake) Play();
  }
  void Play() {
    playing_ = true;
    restarts_++;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int restarts() const { return restarts_; }

 private:
  bool playing_ = false;
  int restarts_ = 0;
};

// A state machine of named animations the game switches; the renderer reads the state and its time.
class Animator final : public Component {
 public:
  void Play(std::string_view state) {
    state_ = state;
    stateChanges_++;
  }
  void SetTrigger(std::string_view name) { triggers_[std::string(name)]++; }
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
  }
  int TriggerCount(std::string_view name) const {
    auto it = triggers_.find(std::string(name));
    return it == triggers_.end() ? 0 : it->second;
  }
  const std::string& state() const { return state_; }
  float speed = 1.0f;

 private:
  std::string state_;
  int stateChanges_ = 0;
  std::map<std::string, int> triggers_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
};

}  // namespace lumora
