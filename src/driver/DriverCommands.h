#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/HudState.h"
#include "driver/StateKeys.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessAdvertisingWrapper.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/RecordingHaptics.h"

namespace lumora {

class GameObject;
class Scene;
class UIInput;

// The line protocol: one command in, one JSON object out, {"ok":true,...} or {"ok":false,"error":...}.
// Presses act as a player's finger would: only on what is shown, interactable and not covered. Every
// client that can be driven answers through this one class; a Host says what its game can do.
class DriverCommands {
 public:
  using Json = nlohmann::ordered_json;
  using Words = std::vector<std::string>;

  // The commands a host may not offer.
  enum class Optional { AdOutcome, Restart, Kill, Quit, Screen };

  // The game being driven. The accessors are asked anew at every command: a restart replaces what they
  // answer.
  class Host {
   public:
    virtual ~Host() = default;

    // The longest one `advance` may cover, and how the refusal names it ("one week").
    virtual double MaxAdvanceSeconds() const = 0;
    virtual std::string_view MaxAdvanceText() const = 0;
    virtual void Advance(double seconds) = 0;
    // What `advance` answers as its time.
    virtual double Clock() const = 0;

    virtual Scene& scene() = 0;
    virtual UIInput& input() = 0;
    virtual const std::filesystem::path& DataFolder() = 0;
    virtual const HeadlessAnalytics& Analytics() = 0;
    // What was played, for `sounds` and `haptics`; null leaves the key out (nothing is recorded).
    virtual const RecentRecords<AudioPlay>* SoundsPlayed() { return nullptr; }
    virtual const RecentRecords<HapticPulse>* PulsesPlayed() { return nullptr; }

    // Keys only this host reports, placed after `adsRequested`.
    virtual void AddHostState(Json&) {}
    // What else `rect` tells about a canvas rectangle on this host (the page adds CSS pixels).
    virtual void AddRectAnswer(Json&, const Rect&) {}
    // A command only this host knows (words[0] is its name), or nullopt when it knows none by that name.
    virtual std::optional<Json> HostCommand(const Words&) { return std::nullopt; }

    // Why this host refuses an optional command; empty when it offers it.
    virtual std::string_view Refusal(Optional) const { return {}; }
    virtual void SetAdOutcome(HeadlessAdvertisingWrapper::ScriptedOutcome) {}
    // `awaySeconds`: how far the wall clock moves on while the game is down (negative: set back).
    virtual void Restart(double /*awaySeconds*/) {}
    virtual void Kill(double /*awaySeconds*/) {}
  };

  explicit DriverCommands(Host& host) : host_(host) {}

  Json Execute(std::string_view line);
  Json State(const StateKeys& want = {});
  bool QuitRequested() const { return quit_; }

  // The commands without their text, for a client in the same process (the balance simulator): each
  // answers the refusal `press`, `down` and `up` would give, empty when it was done.
  std::string_view PressButton(std::string_view name);
  // A finger down (or up) on a touch target or button, at `at` or else its centre.
  std::string_view Touch(bool down, std::string_view name, const std::optional<Vec2>& at = std::nullopt);
  // Plays `seconds` of game time and answers the clock.
  double AdvanceBy(double seconds);
  void ExpectAd(HeadlessAdvertisingWrapper::ScriptedOutcome outcome);

  static Json Ok();
  static Json Refuse(std::string_view why);
  // The touch target or else the button called `name`, for commands that aim a finger at it.
  static GameObject* FindTarget(Scene& scene, std::string_view name);

 private:
  static Json Answer(std::string_view refusal);
  Json Advance(const Words& w);
  Json StateAnswer(const Words& w);
  Json Press(const Words& w);
  Json Pointer(const Words& w);
  Json Ad(const Words& w);
  Json Relaunch(const Words& w);
  Json Listing(const Words& w);
  Json Pref(const Words& w);
  Json File(const Words& w);
  Json Quit(const Words& w);
  // A refusal of the command's words, with the form the command takes.
  Json Usage(std::string_view why) const;
  Json RectAnswer(const Words& w);
  Json Layout(const Words& w);
  Json Screen(const Words& w);

  Host& host_;
  std::string_view form_;  // of the command being run
  HudReportMarks hudMarks_;
  bool quit_ = false;
};

}  // namespace lumora
