#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Scene.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/UIInput.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessWallClock.h"
#include "session/GameSession.h"

namespace lumora {

class Renderer;

// The real game session on a virtual clock with the headless services: what the driver, the tests and the
// balance simulator play. Frames are 1/60 s of game time; the clock runs as fast as the CPU allows.
class HeadlessGame {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  struct Options {
    std::filesystem::path dataFolder;
    std::optional<std::filesystem::path> remoteConfig;
    uint64_t seed = 1;
    bool logToStderr = true;
    // Simulation only (the balance simulator, `lumora-driver --simulation-without-sync`): preferences
    // kept in memory and save files written without syncs. A run's data is lost on a crash and outlives
    // no restart of the process; nothing a player runs sets it.
    bool simulationWithoutSync = false;
    // Attached at every start when set: the scene counts as drawn, and the work that only changes the
    // picture runs. It must outlive the game.
    Renderer* renderer = nullptr;
  };

  explicit HeadlessGame(Options options);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void Frame();
  void Advance(double seconds);
  // Leaves as a player would (everything flushed), then starts again on the same data folder after
  // `awaySeconds` of the wall clock (negative: the clock was set back meanwhile).
  void Restart(double awaySeconds = 0.0);
  // Stops with no chance to flush anything, then starts again `awaySeconds` later.
  void Kill(double awaySeconds = 0.0);

  Scene& scene() { return session_.scene(); }
  UIInput& input() { return session_.input(); }
  HeadlessPlatform& platform() { return *platform_; }
  // Leaving the screen and coming back, as a phone does it.
  GameSession& session() { return session_; }
  double VirtualSeconds() const { return clock_; }
  HeadlessWallClock& wallClock() { return wallClock_; }
  const Options& options() const { return options_; }
  size_t AbandonedStores() const { return abandonedStores_.size(); }

 private:
  std::unique_ptr<HeadlessPlatform> BuildPlatform();

  Options options_;
  double clock_ = 0.0;
  uint64_t frames_ = 0;
  HeadlessWallClock wallClock_{[this] { return clock_; }};
  // Stores of killed runs stay open, unflushed, as a crashed process would leave them: the newest few,
  // so a loop of a thousand kills does not hold a thousand connections. Closing an older one while the
  // new run's store is open folds nothing into the file.
  static constexpr size_t kAbandonedStores = 4;
  std::vector<std::unique_ptr<PreferenceStore>> abandonedStores_;
  // Between runs of a simulation: its preferences in memory, kept as the file is kept.
  std::unique_ptr<PreferenceStore> simulationPrefs_;
  HeadlessPlatform* platform_ = nullptr;  // the running session's
  GameSession session_;
};

}  // namespace lumora
