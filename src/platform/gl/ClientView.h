#pragma once

#include "engine/Math.h"
#include "platform/gl/GlRenderer.h"

namespace lumora {

class DesktopAdvertisingWrapper;
class DesktopHaptics;
class Scene;
class SceneLook;
class UIInput;

// What the window and the browser clients put between the game session and the screen: the renderer
// drawing the session's scene, the test advertisement, which takes the finger while it shows and counts
// down with the game's frames, and the picture's share of a frame (the overlay, the haptic nudge).
// Everything else the finger does goes to the game's own input. The overlay is not part of the scene, so a
// rebuilt scene leaves a finger on it the overlay's. The parts outlive it.
class ClientView {
 public:
  struct Parts {
    DesktopAdvertisingWrapper& ads;
    DesktopHaptics& haptics;
    GlRenderer& renderer;
    const Scene& scene;
    // How the game wants its scene looked at (framing, colours, strands).
    const SceneLook& look;
    UIInput& input;
  };

  // Hands the scene and the game's look to the renderer.
  explicit ClientView(Parts parts);
  // Takes it away again and lets go of the finger.
  ~ClientView();
  ClientView(const ClientView&) = delete;
  ClientView& operator=(const ClientView&) = delete;

  // The finger in canvas units: while an advertisement shows, a press is the overlay's until it lifts.
  void PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // A finger still down is taken away with no click, the overlay's or the game's.
  void PointerCancel();

  // The advertisement's countdown, before each of the game's frames, by the seconds it plays.
  void Advance(double seconds);
  // The frame's picture as far as the game decides it; the client adds its drawable size, UI time and notice.
  GlRenderer::FrameInput Frame(double now) const;

 private:
  Parts parts_;
  bool overlayFinger_ = false;
};

}  // namespace lumora
