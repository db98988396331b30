/*
 * Plays the game session in an SDL window with a GL context, either live against the steady clock
 * or as a scripted run on a virtual one. Start takes the data folder and its lock, opens the
 * window while the font bakes on a second thread, and lets Boot create the session, its platform
 * and then the view. Mouse and touch are reduced to one pointer, converted to canvas units and
 * passed to the view; a frame then updates the screen shape, advances view and session, and draws.
 * Run needs a successful Start, because the frame code uses view_, session_ and renderer_
 * unchecked.
 */
#include "platform/desktop/DesktopClient.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/persistence/DataFolder.h"
#include "engine/persistence/FolderLock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/gl/ClientView.h"
#include "platform/gl/GlRenderer.h"
#include "session/GameSession.h"

namespace lumora {
namespace {

// Counts from the first call, so the first result is close to zero. The steady clock does not jump
// when the system time is changed.
double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// SDL reads these values when a window and its context are created, so they must be set before
// each attempt. Setting all of them each time keeps a failed attempt's values out of the next one.
void SetContextAttributes(int profile, int major, int minor, int samples, bool depth) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// Asks the current context, so it belongs after SDL_GL_CreateContext, which makes the new context
// current. A null name is read as empty and counts as hardware.
bool IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
         renderer.find("Software") != std::string::npos;
}

}  // namespace

DesktopClient::DesktopClient(ClientOptions options) : options_(std::move(options)) {}

Scene& DesktopClient::scene() {
  return session_->scene();
}

UIInput& DesktopClient::input() {
  return session_->input();
}

// The view and the session were given the renderer, so Shutdown drops them first; the renderer
// then goes while its context still exists, and the context before its window. The folder lock is
// a member and is released only after this body, once the session has quit.
DesktopClient::~DesktopClient() {
  Shutdown();
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopClient::OpenWindow() {
  // Touches arrive as touches; the mouse copies SDL would also send are dropped by id below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("client: no video (") + SDL_GetError() + ")");
    return false;
  }
  // Set as soon as SDL has started, so the destructor also stops it when a later step here fails.
  videoStarted_ = true;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.IsScripted()) flags |= SDL_WINDOW_HIDDEN;
  struct Attempt {
    int profile, major, minor, samples;
  };
  // Core 3.3 first (with smoothing when a player watches), then GLES 3.0 for drivers that only speak that.
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, options_.IsScripted() ? 0 : 4},
                              {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0}};
  // Scripted and software-drawn frames go to the renderer's own target (see Render): the window only shows
  // them, and a depth buffer of its own would be memory nothing uses.
  bool windowDepth = !options_.IsScripted();
  for (const Attempt& a : attempts) {
    SetContextAttributes(a.profile, a.major, a.minor, a.samples, windowDepth);
    window_ = SDL_CreateWindow("Lumora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                               options_.windowHeight, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    // Smoothing costs a software rasteriser four times the pixels; the UI's edges are smooth anyway.
    if (context_ && a.samples > 0 && IsSoftwareRenderer()) {
      // With a played game on llvmpipe the first attempt succeeds with 4 samples and is dropped
      // here; the second then opens with no samples and no depth buffer.
      SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
      context_ = nullptr;
      windowDepth = false;
    }
    if (context_) break;
    // This window was made with the failed attempt's attributes, so the next attempt needs a new
    // one.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_ || !context_) {
    Log::Error(std::string("client: no GL 3.3 or GLES 3.0 context (") + SDL_GetError() + ")");
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // The renderer is asked again because a software context may also come from an attempt without
  // samples, which skips the check in the loop. The windowDepth test makes sure a window opened
  // without depth only receives finished pictures.
  keepPicture_ = IsSoftwareRenderer() || !windowDepth;
  // A scripted run goes as fast as it can; a played one waits for the display.
  SDL_GL_SetSwapInterval(options_.IsScripted() ? 0 : 1);
  Log::Info(std::string("client: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

bool DesktopClient::Start() {
  dataFolder_ = ResolveDataFolder(options_.dataDir);
  if (dataFolder_.empty()) {
    Log::Error("client: no usable data folder");
    startFailure_ = eStartFailure::NO_DATA_FOLDER;
    return false;
  }
  std::string lockError;
  folderLock_ = FolderLock::Take(dataFolder_, &lockError);
  if (!folderLock_) {
    // Said on stderr whatever the log does: the player started a second window and should know why it
    // closed at once.
    std::fprintf(stderr, "%s\n", lockError.c_str());
    return false;
  }
  renderer_ = std::make_unique<GlRenderer>();
  // The font needs no context: it bakes while the window and its context open.
  std::thread font([renderer = renderer_.get()] { renderer->PrepareFont(); });
  const bool opened = OpenWindow();
  // Joined before either failure return: the thread works on renderer_ through a plain pointer,
  // and destroying a std::thread that is still joinable ends the program.
  font.join();
  if (!opened) {
    startFailure_ = eStartFailure::NO_GL_CONTEXT;
    return false;
  }
  // By now OpenWindow has made the context current on this thread and the font thread has finished
  // with the renderer.
  if (!renderer_->Initialize()) {
    startFailure_ = eStartFailure::RENDERER;
    return false;
  }
  Boot();
  return true;
}

// The order is fixed: the session calls buildPlatform, which sets platform_, and the view is made
// from the devices of that platform and from the session's scene, look and input. The view can
// therefore only come after the session has started.
void DesktopClient::Boot() {
  GameSession::Options session;
  session.dataFolder = dataFolder_;
  // Scripted runs (and a --seed) draw the leaderboard's jitter from the seed, as the driver does; a played
  // game draws from the device like a phone.
  if (options_.IsScripted() || options_.seedGiven) session.rankingSeed = options_.seed;
  session.buildPlatform = [this] {
    DesktopPlatform::Options p;
    p.dataFolder = dataFolder_;
    p.remoteConfig = options_.remoteConfig;
    p.seed = options_.seed;
    p.soundOutput = !options_.IsScripted();
    // The function reads clock_ at each call, so a scripted platform sees time move only when a
    // frame adds to it.
    if (options_.IsScripted()) p.realTime = [this] { return clock_; };
    auto platform = std::make_unique<DesktopPlatform>(std::move(p));
    // The session owns the platform; this is a borrowed pointer, which Shutdown clears after the
    // session is gone.
    platform_ = platform.get();
    return platform;
  };
  session.renderer = renderer_.get();
  session_ = std::make_unique<GameSession>(std::move(session));
  session_->Start();
  view_ =
      std::make_unique<ClientView>(ClientView::Parts{platform_->Ads(), platform_->Haptics(), *renderer_,
                                                     session_->scene(), session_->look(), session_->input()});
}

void DesktopClient::Background() {
  if (!session_) return;
  CancelPointer();
  session_->Pause();
}

// Forgets both pointer sources, so a late release does nothing: a mouse button coming up finds
// mouseDown_ false, and a touch ending with id 7 does not match a finger_ of -1.
void DesktopClient::CancelPointer() {
  mouseDown_ = false;
  finger_ = -1;
  if (view_) view_->PointerCancel();
}

// A second call returns at once, because session_ is already empty. The view goes before the
// session whose scene and input it was built from.
void DesktopClient::Shutdown() {
  if (!session_) return;
  CancelPointer();
  view_.reset();
  // As on leaving the screen (the knitting view closes, so its stitches are written), then every file.
  session_->Quit();
  session_.reset();
  platform_ = nullptr;
}

Vec2 DesktopClient::WindowSize() const {
  int w = options_.windowWidth;
  int h = options_.windowHeight;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Needs both sizes, since the viewport is fitted in pixels while pointers arrive in window units.
// On a dense display a 540 x 960 window may have a 1080 x 1920 drawable.
Vec2 DesktopClient::WindowToCanvas(Vec2 windowPoint) const {
  int dw = options_.windowWidth;
  int dh = options_.windowHeight;
  if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return CanvasViewport::Fit(dw, dh).WindowToCanvas(windowPoint, WindowSize());
}

void DesktopClient::ResizeWindow(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  pacer_.Wake(clock_);
}

// Presses and releases wake the pacer so that an idle client answers them promptly; moves do not.
// The view must exist, so Boot has to come first.
void DesktopClient::CanvasPointerDown(Vec2 p) {
  pacer_.Wake(clock_);
  view_->PointerDown(p);
}

void DesktopClient::CanvasPointerMove(Vec2 p) {
  view_->PointerMove(p);
}

void DesktopClient::CanvasPointerUp(Vec2 p) {
  pacer_.Wake(clock_);
  view_->PointerUp(p);
}

void DesktopClient::PointerDown(Vec2 w) {
  CanvasPointerDown(WindowToCanvas(w));
}
void DesktopClient::PointerMove(Vec2 w) {
  CanvasPointerMove(WindowToCanvas(w));
}
void DesktopClient::PointerUp(Vec2 w) {
  CanvasPointerUp(WindowToCanvas(w));
}

void DesktopClient::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      Background();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        visible_ = false;
        // Going to the background: a phone may end the process any time from here.
        Background();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // SDL sends no touch cancel; a touch or a held button that loses the window is cancelled here.
        CancelPointer();
      } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        visible_ = true;
        // Exposure and size events also reach a window that was never paused, hence the check
        // before resuming.
        if (session_ && session_->Paused()) session_->Resume();
      }
      pacer_.Wake(clock_);
      return;
    case SDL_MOUSEBUTTONDOWN:
      // Whichever of mouse and touch goes down first keeps the pointer until it is released or
      // cancelled. This line refuses the mouse while a finger is down, and the finger case refuses
      // a touch while the button is held, so the view never gets two presses mixed together.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) return;
      mouseDown_ = true;
      PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 size = WindowSize();
      // SDL reports touches as fractions of the window: x = 0.5 in a window 540 wide is 270, the
      // same units the mouse uses.
      const Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
      if (e.type == SDL_FINGERDOWN) {
        if (finger_ >= 0 || mouseDown_) return;
        finger_ = e.tfinger.fingerId;
        PointerDown(at);
      } else if (e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) {
          PointerMove(at);
        } else {
          finger_ = -1;
          PointerUp(at);
        }
      }
      return;
    }
    default:
      return;
  }
}

void DesktopClient::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void DesktopClient::Render() {
  int dw = options_.windowWidth;
  int dh = options_.windowHeight;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  GlRenderer::FrameInput in = view_->Frame(platform_->Now());
  in.drawableWidth = dw;
  in.drawableHeight = dh;
  in.uiTime = clock_;
  in.notice = platform_->Share().CurrentNotice(platform_->Now());
  in.offscreen = options_.IsScripted() || keepPicture_;
  renderer_->RenderFrame(in);
}

// Takes no events itself; Advance and RunScripted pump them first, so input is in place before the
// game moves.
void DesktopClient::Frame(double dt) {
  Tick(dt);
  Render();
}

void DesktopClient::UpdateScreen() {
  int dw = options_.windowWidth;
  int dh = options_.windowHeight;
  if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // The insets are given in window units; the drawable may have more pixels than that.
  const Vec2 window = WindowSize();
  // Example: a 540-wide window with a 1080-pixel drawable gives 2, so a top inset of 40 becomes 80
  // pixels. The ratio of the widths serves all four sides, and a zero width falls back to 1.
  const float ratio = window.x > 0.0f ? static_cast<float>(dw) / window.x : 1.0f;
  const EdgeInsets insets{options_.safeTop * ratio, options_.safeRight * ratio, options_.safeBottom * ratio,
                          options_.safeLeft * ratio};
  CanvasScreen::Set(ScreenShape::Fit({static_cast<float>(dw), static_cast<float>(dh)}, insets));
}

void DesktopClient::Tick(double dt) {
  // A resized window lays out again from this frame on.
  UpdateScreen();
  // Converted once, so the view and the session move by the same amount.
  const double step = GameSession::Step(dt);
  view_->Advance(step);
  session_->Frame(step);
  ++frames_;
}

// Rounds to the nearest whole frame: 0.51 s is 30.6 frames and runs 31. Less than half a frame, or
// a negative time, runs none. Scripted presses are not made here.
void DesktopClient::Advance(double seconds) {
  const long long frames = std::llround(seconds / kVirtualFrameSeconds);
  for (long long i = 0; i < frames; ++i) {
    PumpEvents();
    clock_ += kVirtualFrameSeconds;
    Frame(kVirtualFrameSeconds);
  }
}

void DesktopClient::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  renderer_->ReadFrame(rgba, width, height);
}

// Relies on the presses being sorted by time, as it stops at the first one not yet due. The loop
// variable is a reference to nextPress_, so the next call carries on from there, and a press that
// fails is logged and not tried again.
void DesktopClient::RunDuePresses() {
  for (size_t& next = nextPress_; next < options_.presses.size(); ++next) {
    const ClientOptions::Press& press = options_.presses[next];
    // Adding 1/60 sixty times may end a hair below 1.0; the small allowance keeps a press at 1.0 s
    // on its frame.
    if (press.seconds > clock_ + 1e-9) return;
    // The test advertisement's own buttons, for scripted runs that watch one to its end.
    if (press.name == kAdClose || press.name == kAdSkip) {
      const AdOverlay& overlay = platform_->Ads().Overlay();
      // Skip is offered only while the open advertisement cannot be closed yet, so the two names
      // are never accepted at the same moment.
      const bool offered =
          press.name == kAdClose ? overlay.CanClose() : overlay.IsOpen() && !overlay.CanClose();
      if (!offered) {
        Log::Error("client: --press " + press.name + ": the advertisement does not offer it now");
        continue;
      }
      const Vec2 centre = (press.name == kAdClose ? AdOverlay::CloseRect() : AdOverlay::SkipRect()).Center();
      CanvasPointerDown(centre);
      CanvasPointerUp(centre);
      continue;
    }
    const Button* button = UIInput::FindButton(session_->scene(), press.name);
    if (!button || !button->gameObject().activeInHierarchy()) {
      Log::Error("client: --press " + press.name + ": no such button on screen");
      continue;
    }
    // The tap takes the same route through the view as a player's finger, instead of triggering
    // the button directly.
    const Vec2 centre = UIRectOf(button->gameObject()).Center();
    CanvasPointerDown(centre);
    CanvasPointerUp(centre);
  }
}

int DesktopClient::RunScripted() {
  // A stable sort, so presses with equal times keep the order they were given in.
  std::stable_sort(options_.presses.begin(), options_.presses.end(),
                   [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  for (int i = 0; i < options_.frames && running_; ++i) {
    // Presses run before the clock moves: one at 0 s comes before the first frame, one at 1 s
    // before the 61st.
    RunDuePresses();
    PumpEvents();
    clock_ += kVirtualFrameSeconds;
    Frame(kVirtualFrameSeconds);
    // With 3 frames, the swaps follow i = 0 and i = 1; the last picture stays in the renderer's
    // own target.
    if (i + 1 < options_.frames) {
      renderer_->PresentOffscreen();
      SDL_GL_SwapWindow(window_);
    }
  }
  return 0;
}

int DesktopClient::RunInteractive() {
  double last = SteadySeconds();
  const double started = last;
  const uint64_t firstFrame = frames_;
  clock_ = last;
  while (running_) {
    const double now = SteadySeconds();
    double wait = pacer_.WaitSeconds(now);
    // While the display paces the frames the swap does the waiting; sleeping as well would skip vblanks.
    if (!pacer_.IsIdle() && swapSeconds_ > 0.004) wait = 0.0;
    SDL_Event e;
    // SDL waits in whole milliseconds: 0.0123 s becomes 12, and 0.0006 s would become 0, so it is
    // raised to 1. An event that ends the wait has already left the queue and must be handled
    // here.
    if (wait > 0.0005 && SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(wait * 1000.0))))
      HandleEvent(e);
    PumpEvents();
    if (!running_) break;
    const double frameStart = SteadySeconds();
    // An event can end the wait before a frame is due; then the loop goes round again. Since last
    // is untouched, the next tick still covers the whole time. The second half repeats the
    // exception above for frames paced by the swap.
    if (pacer_.WaitSeconds(frameStart) > 0.0005 && !(swapSeconds_ > 0.004 && !pacer_.IsIdle())) continue;
    clock_ = frameStart;
    Tick(frameStart - last);
    last = frameStart;
    // A hidden window keeps the game going but draws nothing.
    if (visible_) {
      Render();
      renderer_->PresentOffscreen();
      const double swapStart = SteadySeconds();
      SDL_GL_SwapWindow(window_);
      // Each swap counts for a tenth. Starting from 0, swaps of 16 ms give 1.6, 3.0 and 4.3 ms, so
      // the 4 ms limit is passed after three of them and a single slow swap soon fades.
      swapSeconds_ = swapSeconds_ * 0.9 + (SteadySeconds() - swapStart) * 0.1;
    }
    const uint64_t digest = renderer_->LastDigest();
    // Equal digests tell the pacer that the picture did not change.
    pacer_.FramePresented(SteadySeconds(), digest != lastDigest_, visible_);
    lastDigest_ = digest;
  }
  const double seconds = SteadySeconds() - started;
  // Cut to tenths, not rounded: 12.37 s is logged as 12.30.
  Log::Info("client: " + std::to_string(frames_ - firstFrame) + " frames in " +
            std::to_string(static_cast<int>(seconds * 10.0) / 10.0).substr(0, 5) + " s");
  return 0;
}

int DesktopClient::Run() {
  return options_.IsScripted() ? RunScripted() : RunInteractive();
}

}  // namespace lumora
