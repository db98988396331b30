#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "platform/desktop/ClientOptions.h"
#include "platform/gl/FramePacer.h"

struct SDL_Window;
union SDL_Event;

namespace lumora {

class ClientView;
class DesktopPlatform;
class FolderLock;
class GameSession;
class GlRenderer;
class Scene;
class UIInput;

// The game in a window: SDL2 for the window, input and sound, the GL renderer for the picture, and the
// game session every host plays, fed the window's events. A scripted run (frames given) plays on the
// virtual clock, 1/60 s a frame, and draws off-screen so its picture can be read.
class DesktopClient {
 public:
  static constexpr double kVirtualFrameSeconds = 1.0 / 60.0;
  // `--press` names of the test advertisement's buttons, offered while it shows them.
  static constexpr std::string_view kAdClose = "AdOverlay.Close";
  static constexpr std::string_view kAdSkip = "AdOverlay.Skip";

  explicit DesktopClient(ClientOptions options);
  ~DesktopClient();
  DesktopClient(const DesktopClient&) = delete;
  DesktopClient& operator=(const DesktopClient&) = delete;

  // Opens the window and a GL context and boots the game. False (with a log line) when either fails.
  bool Start();
  // Why Start failed. Only a machine without a display or GL context is not the client's own fault.
  enum class eStartFailure { NONE, NO_DATA_FOLDER, NO_GL_CONTEXT, RENDERER };
  eStartFailure StartFailure() const { return startFailure_; }
  // Plays until the window closes, or through the scripted frames. Returns the process exit code.
  int Run();

  // One frame of `dt` seconds: pump, tick, sound, draw. Scripted runs pass the virtual frame.
  void Frame(double dt);
  // The same without drawing.
  void Tick(double dt);
  // Scripted frames for `seconds` of virtual time.
  void Advance(double seconds);
  void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  // The finger, in window coordinates (origin top-left) or canvas units.
  void PointerDown(Vec2 windowPoint);
  void PointerMove(Vec2 windowPoint);
  void PointerUp(Vec2 windowPoint);
  void CanvasPointerDown(Vec2 canvasPoint);
  void CanvasPointerMove(Vec2 canvasPoint);
  void CanvasPointerUp(Vec2 canvasPoint);
  Vec2 WindowToCanvas(Vec2 windowPoint) const;
  // As a player dragging the window's edge: the next frame lays the game out for the new shape.
  void ResizeWindow(int width, int height);

  Scene& scene();
  UIInput& input();
  DesktopPlatform& platform() { return *platform_; }
  GlRenderer& renderer() { return *renderer_; }
  const ClientOptions& options() const { return options_; }
  double Clock() const { return clock_; }
  bool IsIdle() const { return pacer_.IsIdle(); }

 private:
  bool OpenWindow();
  void Boot();
  // The game leaves the screen (minimised, hidden, closed), as a phone's does.
  void Background();
  // The finger, mouse or touch, is taken away with no click (hidden, minimised, focus lost).
  void CancelPointer();
  void Shutdown();
  void HandleEvent(const SDL_Event& event);
  void PumpEvents();
  void Render();
  int RunInteractive();
  int RunScripted();
  void RunDuePresses();
  Vec2 WindowSize() const;
  // The screen the canvas covers: the drawable and the safe insets.
  void UpdateScreen();

  ClientOptions options_;
  std::filesystem::path dataFolder_;
  // Taken before anything in the folder is touched, let go last.
  std::unique_ptr<FolderLock> folderLock_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  eStartFailure startFailure_ = eStartFailure::NONE;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GameSession> session_;
  DesktopPlatform* platform_ = nullptr;  // the session's
  std::unique_ptr<ClientView> view_;
  FramePacer pacer_;
  double clock_ = 0.0;  // seconds: virtual in scripted runs, real otherwise
  uint64_t frames_ = 0;
  size_t nextPress_ = 0;
  uint64_t lastDigest_ = 0;
  bool running_ = true;
  bool visible_ = true;
  // Frames go to a picture the renderer keeps, and only what changed is drawn again. Worth it where every
  // pixel costs CPU (a software rasteriser); a GPU draws the window whole, with multisampling.
  bool keepPicture_ = false;
  int64_t finger_ = -1;  // the touch that acts as the finger; others are ignored
  bool mouseDown_ = false;
  double swapSeconds_ = 0.0;  // a moving average: long swaps mean the display paces the frames
};

}  // namespace lumora
