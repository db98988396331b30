/*
 * Drives one game session frame by frame on a clock derived from the frame count. Restart and Kill
 * both stop the session, shift the wall clock, then start again, so the new run begins with the
 * time away already elapsed. The frame clock is not reset by either.
 */
#include "driver/HeadlessGame.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/MemoryPreferenceStore.h"

namespace lumora {

HeadlessGame::HeadlessGame(Options options)
    : options_(std::move(options)),
      session_(GameSession::Options{options_.dataFolder, options_.seed, options_.renderer,
                                    [this] { return BuildPlatform(); }}) {
  Log::SetEchoToStderr(options_.logToStderr);
  session_.Start();
}

HeadlessGame::~HeadlessGame() {
  session_.Quit();
}

std::unique_ptr<HeadlessPlatform> HeadlessGame::BuildPlatform() {
  auto platform = std::make_unique<HeadlessPlatform>(options_.dataFolder, options_.remoteConfig,
                                                     options_.seed, [this] { return clock_; });
  SetSimulationWithoutSync(options_.simulationWithoutSync);
  if (options_.simulationWithoutSync) {
    // The simulation's preferences outlive a restart of the game, as the file does for a player.
    if (!simulationPrefs_) simulationPrefs_ = std::make_unique<MemoryPreferenceStore>();
    // Ownership leaves this object here; simulationPrefs_ stays null until Restart or Kill takes
    // the store back for the next start.
    platform->SetPreferenceStore(std::move(simulationPrefs_));
  }
  platform->SetWallClock(&wallClock_);
  platform_ = platform.get();
  return platform;
}

void HeadlessGame::Frame() {
  session_.Frame(kFrameSeconds);
  ++frames_;
  // Multiplying the count avoids the rounding error that repeated addition would build up.
  clock_ = static_cast<double>(frames_) * kFrameSeconds;
}

void HeadlessGame::Advance(double seconds) {
  // Rounds to whole frames: 0.03 s is 1.8 frames, so 2 run; 0.005 s runs none.
  const long long frames = std::llround(seconds / kFrameSeconds);
  for (long long i = 0; i < frames; ++i) Frame();
}

void HeadlessGame::Restart(double awaySeconds) {
  session_.Quit(options_.simulationWithoutSync ? &simulationPrefs_ : nullptr);
  wallClock_.MoveOn(awaySeconds);
  session_.Start();
}

void HeadlessGame::Kill(double awaySeconds) {
  // Memory has nothing unflushed to lose: the simulation's store goes on as it was.
  if (options_.simulationWithoutSync) {
    simulationPrefs_ = session_.Kill();
  } else {
    abandonedStores_.push_back(session_.Kill());
  }
  wallClock_.MoveOn(awaySeconds);
  session_.Start();
  // Trimmed only after the start, so the oldest store closes while the new run is up.
  if (abandonedStores_.size() > kAbandonedStores) abandonedStores_.erase(abandonedStores_.begin());
}

}  // namespace lumora
