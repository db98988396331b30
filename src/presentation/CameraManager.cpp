/*
 * Toggles two camera rigs and runs the sharing of a garment picture as a sequence. The sequence
 * waits for the end of the frame, renders the picture, crops it to a square, writes it as a PNG
 * and passes the path to the share sheet. A missing renderer is replaced by a plain coloured
 * image, while a missing data folder or share sheet ends the sequence with a logged error.
 */
#include "presentation/CameraManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/PresentationServices.h"
#include "engine/services/Renderer.h"
#include "engine/services/Services.h"
#include "frame/GameConfigManager.h"
#include "knitting/ColorPaletteManager.h"
#include "presentation/CameraTouchControl.h"
#include "presentation/Screenshot.h"

namespace lumora {
namespace {

// What the screenshot camera sees, or, on a platform that cannot render, the map's background colour.
Screenshot::Image RenderFrame(const Camera* camera) {
  Screenshot::Image frame;
  Renderer* renderer = Services::Current().renderer;
  // The buffer must hold exactly 700 * 1000 * 4 = 2,800,000 bytes; a failed render or any other
  // size falls through to the solid picture.
  if (renderer && camera &&
      renderer->RenderCamera(*camera, CameraManager::kRenderWidth, CameraManager::kRenderHeight,
                             frame.rgba) &&
      frame.rgba.size() ==
          static_cast<size_t>(CameraManager::kRenderWidth) * CameraManager::kRenderHeight * 4) {
    frame.width = CameraManager::kRenderWidth;
    frame.height = CameraManager::kRenderHeight;
    return frame;
  }
  const Color background = ColorPaletteManager::Instance ? ColorPaletteManager::Instance->BackgroundColor()
                                                         : Color{0.2f, 0.2f, 0.25f, 1};
  return Screenshot::Solid(CameraManager::kRenderWidth, CameraManager::kRenderHeight, background);
}

}  // namespace

void CameraManager::OnDestroy() {
  // A newer manager takes Instance in its constructor, so an older one destroyed later must not
  // clear it.
  if (Instance == this) Instance = nullptr;
}

void CameraManager::Initialize() {
  SetCameraView(eCameraView::MAIN);
  // Without a config manager, dragging stays allowed.
  const bool dragging =
      !GameConfigManager::Instance || GameConfigManager::Instance->IsCameraTouchControlEnabled;
  if (MCameraTouchControl) MCameraTouchControl->SetEnabled(dragging);
}

void CameraManager::SetCameraView(eCameraView viewType) {
  if (viewType != eCameraView::MAIN && viewType != eCameraView::KNITTING) return;
  view_ = viewType;
  if (MainCamera) MainCamera->SetActive(viewType == eCameraView::MAIN);
  if (KnittingCamera) KnittingCamera->SetActive(viewType == eCameraView::KNITTING);
}

void CameraManager::ShareKnitting() {
  // One share at a time: every share writes to the same path, so a request made while the sequence
  // runs is dropped.
  if (IsSharing()) return;
  shareSequence_ = StartSequence(TakeScreenshotAndShare());
}

std::filesystem::path CameraManager::PicturePath() {
  return Services::Current().dataFolder / kPictureName;
}

Sequence CameraManager::TakeScreenshotAndShare() {
  co_await EndOfFrame();
  const Screenshot::Image frame = RenderFrame(KnittingSSCamera);
  // The crop takes the full width of 700 and starts at row 250; 250 + 700 = 950 stays within the
  // 1000 rendered rows.
  const Screenshot::Image picture =
      Screenshot::CopyFromBottomLeft(frame, kPictureX, kPictureY, kPictureSize, kPictureSize);
  if (Services::Current().dataFolder.empty()) {
    Log::Error("Share: no data folder to write the picture to");
    co_return;
  }
  const std::filesystem::path path = PicturePath();
  if (!Screenshot::WritePng(path, picture)) co_return;
  ShareSheet* sheet = Services::Current().share;
  if (!sheet) {
    Log::Error("Share: this platform has no share sheet");
    co_return;
  }
  const DeploymentSettings* settings = Services::Current().settings;
  // Without settings the link is passed as an empty string, and the share still goes ahead.
  const std::filesystem::path sharedTo =
      sheet->Share(path, kShareSubject, kShareText, settings ? settings->shareLink : std::string());
  Log::Info(std::string("Share result: ") + (sharedTo.empty() ? "NotShared" : "Shared") +
            ", shared to: " + (sharedTo.empty() ? std::string("none") : sharedTo.string()));
}

}  // namespace lumora
