#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace lumora::test {

constexpr double kFrame = 1.0 / 60.0;

// What happened, in order, as "tag.Hook" words.
struct Journal {
  std::vector<std::string> events;

  void Add(std::string event) { events.push_back(std::move(event)); }
  void Clear() { events.clear(); }
  std::string Str() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  int Count(std::string_view event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
};

// Records every hook; Update and FixedUpdate only as counts unless `frames` is set. The on* members let
// a test act from inside a hook.
class Probe : public Component {
 public:
  Probe(Journal& journal, std::string tag, bool frames = false)
      : journal_(journal), tag_(std::move(tag)), frames_(frames) {}

  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override {
    ++updates;
    if (frames_) journal_.Add(tag_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (frames_) journal_.Add(tag_ + ".FixedUpdate");
    if (onFixedUpdate) onFixedUpdate();
  }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

  const std::string& tag() const { return tag_; }

  int updates = 0;
  int fixedUpdates = 0;
  std::function<void()> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onDisable, onDestroy;

 private:
  void Hook(const char* name, const std::function<void()>& action) {
    journal_.Add(tag_ + "." + name);
    if (action) action();
  }

  Journal& journal_;
  std::string tag_;
  bool frames_;
};

// A component with no hooks of its own, to own sequences and schedules.
class Host final : public Component {};

// Counts its destruction: the way to see that a sequence's locals were torn down.
struct Guard {
  explicit Guard(int& counter) : counter_(&counter) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { ++*counter_; }
  int* counter_;
};

// Error lines logged since construction.
class ErrorWatch {
 public:
  ErrorWatch() : first_(Log::NextNumber()) {}
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& line : Log::Since(first_))
      if (line.isError) out.push_back(line.text);
    return out;
  }

 private:
  uint64_t first_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Log::SetEchoToStderr(false); }
  ~EngineTest() override { Log::SetEchoToStderr(true); }

  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
  }
  GameObject& Make(std::string name, GameObject* parent = nullptr) {
    return scene.CreateObject(std::move(name), parent);
  }

  // Declared before the scene: hooks and sequence locals still reach them while the scene tears down.
  Journal journal;
  int guards = 0;
  Scene scene;
};

}  // namespace lumora::test
