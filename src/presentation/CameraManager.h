#pragma once

#include <filesystem>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace lumora {

class Camera;
class CameraTouchControl;
class GameObject;

// Switches between the rope map's camera rig and the knitting one, and shares a picture of the garment.
class CameraManager final : public Component {
 public:
  enum class eCameraView { MAIN = 0, KNITTING = 1 };
  static inline CameraManager* Instance = nullptr;

  static constexpr int kRenderWidth = 700;
  static constexpr int kRenderHeight = 1000;
  static constexpr int kPictureSize = 700;
  static constexpr int kPictureX = 0;
  static constexpr int kPictureY = 250;
  static constexpr const char* kPictureName = "Image.png";
  static constexpr const char* kShareSubject = "Lumora";
  static constexpr const char* kShareText = "Hey, check out my new knitting!";

  CameraManager() { Instance = this; }
  void OnDestroy() override;

  void Initialize();
  // Any value but MAIN and KNITTING changes nothing.
  void SetCameraView(eCameraView viewType);
  void ShareKnitting();
  eCameraView CurrentView() const { return view_; }
  bool IsSharing() const { return IsSequenceRunning(shareSequence_); }
  // Where the picture is written before it goes to the share sheet.
  static std::filesystem::path PicturePath();

  GameObject* MainCamera = nullptr;
  GameObject* KnittingCamera = nullptr;
  Camera* KnittingSSCamera = nullptr;
  CameraTouchControl* MCameraTouchControl = nullptr;

 private:
  Sequence TakeScreenshotAndShare();

  eCameraView view_ = eCameraView::MAIN;
  SequenceId shareSequence_ = 0;
};

}  // namespace lumora
