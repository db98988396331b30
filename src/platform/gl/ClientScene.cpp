/*
 * Ties the main scene and its pointer input to the platform, advertisements, sound and renderer.
 * The press decides who owns a finger, the overlay or the UI, and later moves and the release
 * follow that choice. Tick steps the parts in a fixed order and recognises a rebuilt scene by its
 * load count. Pause and Resume close and reopen the knitting view around time off screen.
 */
#include "platform/gl/ClientScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/MainScene.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/services/PresentationServices.h"
#include "engine/ui/UIInput.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnittingSystem.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"
#include "platform/headless/PlatformServices.h"
#include "ui/MenuGame.h"

namespace lumora {

ClientScene::ClientScene(Parts parts) : parts_(parts) {
  parts_.platform.SetRenderer(&parts_.renderer);
  parts_.renderer.SetLook(&look_);
  parts_.platform.Install();
  scene_ = std::make_unique<Scene>("Main", BuildMainScene);
  input_ = std::make_unique<UIInput>(*scene_);
  parts_.renderer.SetScene(scene_.get());
  scene_->Load();
  loads_ = scene_->LoadCount();
}

ClientScene::~ClientScene() {
  // The input was built on the scene, so it goes first; the renderer then drops its pointers to
  // the scene and the look before either is destroyed.
  input_.reset();
  parts_.renderer.SetScene(nullptr);
  parts_.renderer.SetLook(nullptr);
  scene_.reset();
  parts_.platform.SetRenderer(nullptr);
}

void ClientScene::PointerDown(Vec2 p) {
  overlayFinger_ = parts_.ads.Overlay().IsOpen();
  if (overlayFinger_) {
    parts_.ads.PointerDown(p);
    return;
  }
  input_->PointerDown(p);
}

void ClientScene::PointerMove(Vec2 p) {
  if (overlayFinger_) return;
  input_->PointerMove(p);
}

void ClientScene::PointerUp(Vec2 p) {
  if (overlayFinger_) {
    overlayFinger_ = false;
    parts_.ads.PointerUp(p);
    return;
  }
  input_->PointerUp(p);
}

void ClientScene::PointerCancel() {
  // The input is cancelled in both cases; the overlay hears of it only if the finger was its own.
  if (std::exchange(overlayFinger_, false)) parts_.ads.PointerCancel();
  input_->PointerCancel();
}

void ClientScene::Pause() {
  PointerCancel();
  if (MenuGame::Instance) MenuGame::Instance->OnApplicationPause();
  paused_ = true;
  // Stitches are written only as the knitting view closes (the rope they cost is stored at once).
  if (auto* knitting = scene_->FindObjectOfType<KnittingSystem>(); knitting && knitting->IsActive()) {
    knitting->Deactivate();
    knittingClosed_ = true;
  }
}

void ClientScene::Resume() {
  paused_ = false;
  // Back from the background: what was earned meanwhile is paid.
  if (MenuGame::Instance) MenuGame::Instance->OnApplicationResume();
  // The flag is cleared even if the view is not reopened below, so one pause leads to at most one
  // reopening.
  if (!std::exchange(knittingClosed_, false)) return;
  auto* knitting = scene_->FindObjectOfType<KnittingSystem>();
  const bool inKnitting = MainLevelManager::Instance &&
                          MainLevelManager::Instance->ActiveSystem() == MainLevelManager::eSystem::KNITTING;
  if (knitting && !knitting->IsActive() && inKnitting) knitting->Activate();
}

double ClientScene::Tick(double dt) {
  // A dt of NaN or infinity counts as 0, and a 3 second stall as 0.25.
  dt = std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, kLongestFrame);
  parts_.platform.Pump();
  parts_.ads.Advance(dt);
  scene_->Tick(dt);
  parts_.audio.Advance(dt);
  if (scene_->LoadCount() != loads_) {
    loads_ = scene_->LoadCount();
    input_->Reset();
    overlayFinger_ = false;
  }
  return dt;
}

GlRenderer::FrameInput ClientScene::Frame(double now) const {
  GlRenderer::FrameInput in;
  in.nudge = parts_.haptics.NudgeOffset(now);
  in.sceneTime = Time::time();
  in.ad = &parts_.ads.Overlay();
  return in;
}

}  // namespace lumora
