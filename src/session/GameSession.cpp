#include "session/GameSession.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/MainScene.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "engine/services/PresentationServices.h"
#include "engine/ui/UIInput.h"
#include "frame/GameManager.h"
#include "meta/RankingManager.h"
#include "monetisation/AdvertisingManager.h"
#include "platform/headless/PlatformServices.h"

namespace lumora {

GameSession::GameSession(Options options) : options_(std::move(options)) {
  // Once per session, not per start: each start of a seeded run draws the next jitter of the same series.
  RankingManager::SetSeed(options_.rankingSeed);
}

GameSession::~GameSession() {
  Quit();
}

std::unique_ptr<PreferenceStore> GameSession::OpenPreferences(const std::filesystem::path& dataFolder) {
  return SqlitePreferenceStore::Open(dataFolder / "prefs.sqlite3");
}

void GameSession::Start() {
  if (Running()) return;
  Log::AttachFile(options_.dataFolder / "lumora.log");
  RemoveLeftoverTemporaries(options_.dataFolder);
  // A new process as far as the game knows: nothing of the last run's advertising state survives.
  AdvertisingManager::ResetProcessState();
  platform_ = options_.buildPlatform();
  if (!platform_->Prefs()) platform_->SetPreferenceStore(OpenPreferences(options_.dataFolder));
  platform_->SetRenderer(options_.renderer);
  platform_->Install();
  paused_ = false;
  scene_ = std::make_unique<Scene>("Main", BuildMainScene);
  input_ = std::make_unique<UIInput>(*scene_);
  scene_->Load();
  loads_ = scene_->LoadCount();
}

double GameSession::Step(double dt) {
  return std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, kLongestFrame);
}

double GameSession::Frame(double dt) {
  dt = Step(dt);
  platform_->Pump();
  scene_->Tick(dt);
  if (AudioDevice* audio = platform_->devices().audio) audio->Advance(dt);
  if (scene_->LoadCount() != loads_) {
    loads_ = scene_->LoadCount();
    input_->Reset();
  }
  return dt;
}

void GameSession::PointerCancel() {
  if (input_) input_->PointerCancel();
}

void GameSession::Pause() {
  if (!Running()) return;
  // A finger held while the game leaves the screen is taken away, so nothing keeps knitting or speeding
  // the rotor up unseen, and the button under it is not clicked.
  PointerCancel();
  if (GameManager::Instance) GameManager::Instance->OnApplicationPause();
  paused_ = true;
  platform_->FlushFiles();
}

void GameSession::Resume() {
  if (!Running() || !std::exchange(paused_, false)) return;
  if (GameManager::Instance) GameManager::Instance->OnApplicationResume();
}

void GameSession::Quit(std::unique_ptr<PreferenceStore>* keepStore) {
  if (!Running()) return;
  Pause();
  TearDown();
  // What the scene wrote as it went, and the journal folded into the file.
  platform_->FlushFiles();
  if (keepStore) *keepStore = platform_->ReleasePreferenceStore();
  platform_.reset();
  Log::AttachFile({});
}

std::unique_ptr<PreferenceStore> GameSession::Kill() {
  if (!Running()) return nullptr;
  TearDown();
  std::unique_ptr<PreferenceStore> store = platform_->ReleasePreferenceStore();
  platform_.reset();
  Log::AttachFile({});
  return store;
}

void GameSession::TearDown() {
  input_.reset();
  scene_.reset();
}

}  // namespace lumora
