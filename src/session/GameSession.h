#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "content/GameLook.h"

namespace lumora {

class PlatformServices;
class PreferenceStore;
class Renderer;
class Scene;
class UIInput;

// The game as every host plays it (the driver's headless game, the window, the browser page): the main
// scene booted over the host's platform, one frame at a time, and the game leaving the screen, coming
// back, quitting and being killed; a quit or killed game may be started again, on a new platform. The host
// only builds its platform and delivers its events.
class GameSession {
 public:
  // The longest frame the game is told about after a stall or a sleeping tab.
  static constexpr double kLongestFrame = 0.25;

  struct Options {
    // Where the log, the preferences and the save files live.
    std::filesystem::path dataFolder;
    // The leaderboard's jitter follows this seed start after start; without one it is drawn from the device.
    std::optional<uint64_t> rankingSeed;
    // What draws the scene, for work that only changes the picture; none on a host without one. It must
    // outlive the session.
    Renderer* renderer = nullptr;
    // Builds the host's platform for one run, its devices and clocks set but not installed. It is
    // called once the data folder is ready and the log attached, so what the platform logs as it reads its
    // settings lands in the run's log. A platform left without a preference store gets the SQLite one.
    std::function<std::unique_ptr<PlatformServices>()> buildPlatform;
  };

  explicit GameSession(Options options);
  // Quits when still running.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The preferences a player's game keeps: the SQLite file in the data folder.
  static std::unique_ptr<PreferenceStore> OpenPreferences(const std::filesystem::path& dataFolder);

  // Builds the platform, installs it, then builds and loads the main scene. A quit or killed run may be
  // started again.
  void Start();
  bool Running() const { return scene_ != nullptr; }

  // Callbacks, the scene and sound for `dt` seconds; answers the seconds played, Step(dt). A rebuilt scene
  // drops whatever the finger held.
  double Frame(double dt);
  // The seconds a frame of `dt` plays: dt clamped to 0..kLongestFrame.
  static double Step(double dt);

  // A finger still down is taken away with no click; held gestures end as on a release. The finger
  // itself goes to input() (or through the client's view, which routes it past the test advertisement).
  void PointerCancel();

  // The game leaves the screen (minimised, hidden, sent to the background), where the system may end it
  // without a word: the finger lets go, the game stores what it holds in memory (an open knitting view
  // closes so its stitches are written) and every file is flushed. Again while away, it stores and
  // flushes what came in between. Resume pays what was earned away and reopens the knitting view.
  void Pause();
  void Resume();
  bool Paused() const { return paused_; }

  // A player's leave: as leaving the screen, then the scene goes and the files and the preference store
  // are flushed and checkpointed.
  // `keepStore` takes the flushed preference store out instead of closing it (a simulation's in-memory
  // preferences go on into the next start, as a player's file does).
  void Quit(std::unique_ptr<PreferenceStore>* keepStore = nullptr);
  // Ended with no chance to flush anything. The store is handed back open, as a crashed process leaves it.
  std::unique_ptr<PreferenceStore> Kill();

  Scene& scene() { return *scene_; }
  UIInput& input() { return *input_; }
  PlatformServices& platform() { return *platform_; }
  // How the game wants its scene drawn, for a host with a renderer.
  const SceneLook& look() const { return look_; }

 private:
  void TearDown();

  Options options_;
  GameLook look_;
  std::unique_ptr<PlatformServices> platform_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<UIInput> input_;
  uint64_t loads_ = 0;
  bool paused_ = false;
};

}  // namespace lumora
