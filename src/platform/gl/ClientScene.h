#pragma once

#include <cstdint>
#include <memory>

#include "content/GameLook.h"
#include "engine/Math.h"
#include "platform/gl/GlRenderer.h"

namespace lumora {

class AudioDevice;
class DesktopAdvertisingWrapper;
class DesktopHaptics;
class PlatformServices;
class Scene;
class UIInput;

// The game as the window and the browser clients both run it: the main scene over an installed platform,
// the finger shared between the advertisement overlay and the UI, and one frame's step. The platform,
// its devices and the renderer outlive it.
class ClientScene {
 public:
  // The longest frame the game is told about after a stall or a sleeping tab.
  static constexpr double kLongestFrame = 0.25;

  struct Parts {
    PlatformServices& platform;
    DesktopAdvertisingWrapper& ads;
    DesktopHaptics& haptics;
    AudioDevice& audio;
    GlRenderer& renderer;
  };

  // Hands the renderer to the platform, installs it, then builds and loads the main scene.
  explicit ClientScene(Parts parts);
  // Takes the scene out of the renderer and the renderer out of the platform.
  ~ClientScene();
  ClientScene(const ClientScene&) = delete;
  ClientScene& operator=(const ClientScene&) = delete;

  // The finger in canvas units: while an advertisement shows, a press is the overlay's until it lifts.
  void PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // A finger still down is taken away with no click (the game left the screen or lost focus, the system
  // cancelled the touch); held gestures end as on a release.
  void PointerCancel();

  // The game leaves the screen (minimised, page hidden), where the system may end it without a word: the
  // finger lets go, the menu forgets the hold, and an open knitting view closes so its stitches are
  // written. Resume reopens that view when the game is still in knitting.
  void Pause();
  void Resume();
  bool Paused() const { return paused_; }

  // Callbacks, advertisements, the scene and sound for `dt` seconds; answers the seconds played (dt clamped
  // to 0..kLongestFrame). A rebuilt scene drops whatever the finger held.
  double Tick(double dt);
  // The frame's picture as far as the game decides it; the client adds its drawable size, UI time and notice.
  GlRenderer::FrameInput Frame(double now) const;

  Scene& scene() { return *scene_; }
  UIInput& input() { return *input_; }

 private:
  Parts parts_;
  GameLook look_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<UIInput> input_;
  uint64_t loads_ = 0;
  bool overlayFinger_ = false;
  bool paused_ = false;
  bool knittingClosed_ = false;  // the pause closed the knitting view
};

}  // namespace lumora
