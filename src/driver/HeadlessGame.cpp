#include "driver/HeadlessGame.h"

#include <cmath>

#include "content/MainScene.h"
#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/MemoryPreferenceStore.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "meta/RankingManager.h"
#include "monetisation/AdvertisingManager.h"
#include "ui/MenuGame.h"

namespace lumora {

HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
  Log::SetEchoToStderr(options_.logToStderr);
  // The leaderboard's jitter follows the run's seed, start after start.
  RankingManager::SetSeed(options_.seed);
  Boot();
}

HeadlessGame::~HeadlessGame() {
  Shutdown(true);
}

void HeadlessGame::Boot() {
  Log::AttachFile(options_.dataFolder / "lumora.log");
  RemoveLeftoverTemporaries(options_.dataFolder);
  // A new process: nothing of the last run's advertising state survives.
  AdvertisingManager::ResetProcessState();
  platform_ = std::make_unique<HeadlessPlatform>(options_.dataFolder, options_.remoteConfig, options_.seed,
                                                 [this] { return clock_; });
  SetSimulationWithoutSync(options_.simulationWithoutSync);
  if (options_.simulationWithoutSync) {
    // The simulation's preferences outlive a restart of the game, as the file does for a player.
    if (!simulationPrefs_) simulationPrefs_ = std::make_unique<MemoryPreferenceStore>();
    platform_->SetPreferenceStore(std::move(simulationPrefs_));
  } else {
    platform_->SetPreferenceStore(SqlitePreferenceStore::Open(options_.dataFolder / "prefs.sqlite3"));
  }
  platform_->SetRenderer(options_.renderer);
  platform_->SetWallClock(&wallClock_);
  platform_->Install();
  scene_ = std::make_unique<Scene>("Main", BuildMainScene);
  input_ = std::make_unique<UIInput>(*scene_);
  scene_->Load();
}

void HeadlessGame::Shutdown(bool graceful) {
  if (!scene_) return;
  // A player's leave: the game leaves the screen first, as on a phone.
  if (graceful && MenuGame::Instance) MenuGame::Instance->OnApplicationPause();
  input_.reset();
  scene_.reset();
  if (graceful) platform_->FlushFiles();
  if (options_.simulationWithoutSync) simulationPrefs_ = platform_->ReleasePreferenceStore();
  platform_.reset();
  Log::AttachFile({});
}

void HeadlessGame::Frame() {
  platform_->Pump();
  scene_->Tick(kFrameSeconds);
  platform_->Audio().Advance(kFrameSeconds);
  ++frames_;
  clock_ = static_cast<double>(frames_) * kFrameSeconds;
}

void HeadlessGame::Advance(double seconds) {
  const long long frames = std::llround(seconds / kFrameSeconds);
  for (long long i = 0; i < frames; ++i) Frame();
}

void HeadlessGame::Restart(double awaySeconds) {
  Shutdown(true);
  wallClock_.MoveOn(awaySeconds);
  Boot();
}

void HeadlessGame::Kill(double awaySeconds) {
  input_.reset();
  scene_.reset();
  // Memory has nothing unflushed to lose: the simulation's store goes on as it was.
  if (options_.simulationWithoutSync) {
    simulationPrefs_ = platform_->ReleasePreferenceStore();
  } else {
    abandonedStores_.push_back(platform_->ReleasePreferenceStore());
  }
  platform_.reset();
  Log::AttachFile({});
  wallClock_.MoveOn(awaySeconds);
  Boot();
  if (abandonedStores_.size() > kAbandonedStores) abandonedStores_.erase(abandonedStores_.begin());
}

}  // namespace lumora
