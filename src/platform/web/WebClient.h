#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/Math.h"
#include "engine/ui/CanvasScreen.h"

namespace lumora {

class ClientView;
class GameSession;
class GlRenderer;
class Scene;
class UIInput;
class WebPlatform;

// The game in a browser page: a WebGL 2 canvas sized to the page, touch and mouse as the finger, OpenAL
// sound and the data folder in the browser's storage, under the game session every host plays. The
// page's animation frames drive it.
class WebClient {
 public:
  static constexpr double kStepSeconds = 1.0 / 60.0;

  struct Options {
    const char* canvas = "#canvas";
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    bool sound = true;
    // The page draws at the device's pixel ratio, so text stays sharp on dense screens, up to this many
    // drawable pixels: a 1440 x 3200 phone's whole screen (4.6 million). Each costs about 12 bytes (the
    // colour buffer, depth and stencil, and the page compositor's copy), so the picture stays under
    // 56 MB; a larger screen or window draws at the ratio that fits and is scaled up by the browser.
    int maxDrawablePixels = 1440 * 3200;
  };

  explicit WebClient(Options options);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Creates the WebGL 2 context, boots the game and hooks up input. False (with a log line) on failure.
  bool Start();
  // Hands the frames to the page's animation loop; returns at once.
  void RunInPage();

  // One animation frame at page time `now` (seconds).
  void PageFrame(double now);
  void Tick(double dt);
  void Render();
  // `seconds` of game time in steps of kStepSeconds, at once, then one picture.
  void Advance(double seconds);
  // The page is hidden or put away (it may be ended without another word): the game leaves the screen as
  // the window client's does when minimised, its frames stop, and everything is written to the browser's
  // storage. Resume (shown again) goes on from where it stopped. Either may come more than once.
  void Pause();
  void Resume();
  bool Paused() const;

  // The finger, in the canvas element's CSS pixels (origin top-left).
  void PointerDown(Vec2 cssPoint);
  void PointerMove(Vec2 cssPoint);
  void PointerUp(Vec2 cssPoint);
  // The finger is taken away with no click: page hidden, window blurred, touch cancelled, mouse dragged off.
  void CancelPointer();
  // Canvas units (origin lower-left) to the canvas element's CSS pixels (origin top-left).
  Vec2 CanvasToCss(Vec2 canvasPoint) const;
  bool TouchActive() const { return finger_ >= 0; }
  bool MouseActive() const { return mouseDown_; }
  void SetFinger(int id) { finger_ = id; }
  int Finger() const { return finger_; }
  void SetMouseDown(bool down) { mouseDown_ = down; }

  Scene& scene();
  UIInput& input();
  WebPlatform& platform() { return *platform_; }
  GlRenderer& renderer() { return *renderer_; }
  double GameSeconds() const { return gameSeconds_; }
  uint64_t Frames() const { return frames_; }

 private:
  bool CreateContext();
  void Boot();
  void Shutdown();
  void HookInput();
  void FitCanvas();
  // The safe-area insets the page reports (CSS env(safe-area-inset-*)), in drawable pixels.
  EdgeInsets SafeInsets() const;
  Vec2 CssToCanvas(Vec2 cssPoint) const;

  Options options_;
  intptr_t context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GameSession> session_;
  WebPlatform* platform_ = nullptr;  // the session's
  std::unique_ptr<ClientView> view_;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  double cssWidth_ = 1.0;
  double cssHeight_ = 1.0;
  double lastPageTime_ = -1.0;
  double gameSeconds_ = 0.0;
  uint64_t frames_ = 0;
  bool firstFrameReported_ = false;
  int finger_ = -1;  // the touch that acts as the finger; others are ignored
  bool mouseDown_ = false;
};

}  // namespace lumora
