/*
 * Runs the game session inside a browser page: it creates the WebGL context, boots the session,
 * merges touch and mouse into one pointer, and advances and draws the game. Start must succeed
 * before any frame or pointer call, because those use the view and platform that Boot sets up.
 * PageFrame takes its step from the page's clock and Advance from a requested length of time, and
 * both go through FitCanvas, Tick and Render. Pointer positions arrive in CSS pixels and are
 * converted with the sizes FitCanvas stored last.
 */
#include "platform/web/WebClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UIInput.h"
#include "platform/gl/CanvasViewport.h"
#include "platform/gl/ClientView.h"
#include "platform/gl/GlRenderer.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/FlushingPreferenceStore.h"
#include "platform/web/WebPlatform.h"
#include "session/GameSession.h"

namespace lumora {
namespace {

// The page's safe-area insets in CSS pixels (top, right, bottom, left) into out[0..3]: the page sets
// them as custom properties from env(safe-area-inset-*), which only CSS can read.
EM_JS(void, LumoraSafeInsets, (float* out), {
  var style = getComputedStyle(document.documentElement);
  [ '--safe-top', '--safe-right', '--safe-bottom', '--safe-left' ].forEach(function(name, i) {
    var value = parseFloat(style.getPropertyValue(name));
    // HEAPF32 is indexed in 4-byte floats, so the byte address is divided by four: address 4096 is
    // index 1024. A property that is not set parses to NaN and is written as 0, as is a negative
    // one.
    HEAPF32[(out >> 2) + i] = isFinite(value) && value > 0 ? value : 0;
  });
});

double PageSeconds() {
  return emscripten_get_now() / 1000.0;
}

Vec2 TargetPoint(const EmscriptenTouchPoint& t) {
  return {static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto& client = *static_cast<WebClient*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists the other touches on the screen too; those that did not change have nothing
    // new to report.
    if (!t.isChanged) continue;
    const int id = static_cast<int>(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // A touch is adopted only while no pointer is down, so a second finger or a held mouse
      // button cannot begin a second press.
      if (client.TouchActive() || client.MouseActive()) continue;
      client.SetFinger(id);
      client.PointerDown(TargetPoint(t));
    } else if (id == client.Finger()) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        client.PointerMove(TargetPoint(t));
      } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        // CancelPointer forgets the finger by itself; only the normal release below has to clear
        // it here.
        client.CancelPointer();
      } else {
        client.SetFinger(-1);
        client.PointerUp(TargetPoint(t));
      }
    }
  }
  // Claimed, so the page neither scrolls nor zooms nor sends the copies as mouse events.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto& client = *static_cast<WebClient*>(user);
  const Vec2 at{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    // Only the main button presses, and not while a finger is already down.
    if (e->button != 0 || client.TouchActive() || client.MouseActive()) return EM_FALSE;
    client.SetMouseDown(true);
    client.PointerDown(at);
    return EM_TRUE;
  }
  // Without a press that began on the canvas there is no drag to follow, so the event is left to
  // the page.
  if (!client.MouseActive()) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    client.PointerMove(at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    client.SetMouseDown(false);
    client.PointerUp(at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
    // Dragged off the game: the release will never come to the canvas, so nothing under it is clicked.
    client.CancelPointer();
  }
  return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<WebClient*>(user)->CancelPointer();
  return EM_FALSE;
}

void OnAnimationFrame(void* user) {
  static_cast<WebClient*>(user)->PageFrame(PageSeconds());
}

}  // namespace

WebClient::WebClient(Options options) : options_(std::move(options)) {}

Scene& WebClient::scene() {
  return session_->scene();
}

UIInput& WebClient::input() {
  return session_->input();
}

WebClient::~WebClient() {
  // The view and the session use the renderer, and the renderer draws through the context, so they
  // are taken down in that order.
  Shutdown();
  renderer_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebClient::CreateContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  // Phones' screens are dense enough; smoothing would cost a software rasteriser four times the pixels.
  attrs.antialias = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  context_ = emscripten_webgl_create_context(options_.canvas, &attrs);
  // Failure comes back as zero or a negative code. The code is logged, then context_ returns to 0
  // so that the destructor does not try to destroy it.
  if (context_ <= 0) {
    Log::Error("client: this browser has no WebGL 2 (" + std::to_string(context_) + ")");
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  Log::Info(std::string("client: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  FitCanvas();
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Initialize()) return false;
  return true;
}

bool WebClient::Start() {
  if (!CreateContext()) return false;
  Boot();
  // Hooked up last: the pointer callbacks use view_ without a check, and Boot is what creates it.
  HookInput();
  return true;
}

void WebClient::Boot() {
  GameSession::Options session;
  session.dataFolder = options_.dataFolder;
  session.buildPlatform = [this] {
    WebPlatform::Options p;
    p.dataFolder = options_.dataFolder;
    p.seed = options_.seed;
    p.soundOutput = options_.sound;
    p.realTime = [] { return PageSeconds(); };
    auto platform = std::make_unique<WebPlatform>(std::move(p));
    // The browser copies the data folder out once a write has landed.
    platform->SetPreferenceStore(std::make_unique<FlushingPreferenceStore>(
        GameSession::OpenPreferences(options_.dataFolder), [] { BrowserStorage::MarkChanged(); }));
    // The session owns the platform; this plain pointer is kept for the client's own calls and is
    // cleared in Shutdown when the session goes.
    platform_ = platform.get();
    return platform;
  };
  session.renderer = renderer_.get();
  session_ = std::make_unique<GameSession>(std::move(session));
  session_->Start();
  // Must follow the session's start, because platform_ is null until the session has called
  // buildPlatform.
  view_ = std::make_unique<ClientView>(ClientView::Parts{platform_->Ads(), platform_->Haptics().Picture(),
                                                         *renderer_, session_->scene(), session_->look(),
                                                         session_->input()});
}

void WebClient::Shutdown() {
  // No session means Start never got as far as Boot, or the shutdown is already done.
  if (!session_) return;
  CancelPointer();
  // The view was built from parts of the session and the platform, so it goes before them.
  view_.reset();
  session_->Quit();
  session_.reset();
  platform_ = nullptr;
  // Last, so that the copy includes whatever quitting wrote to the data folder.
  BrowserStorage::FlushNow();
}

void WebClient::HookInput() {
  const char* c = options_.canvas;
  emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(c, this, EM_TRUE, OnMouse);
  // Leaving the screen (hidden, page hide) comes from the page script through Pause and Resume: a page
  // with an unload handler would never be kept for the back button.
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
}

void WebClient::RunInPage() {
  // A rate of 0 means the browser's requestAnimationFrame, and the final false makes the call
  // return instead of unwinding the stack. The loop keeps a plain pointer to this client, which
  // must outlive it.
  emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

void WebClient::FitCanvas() {
  double w = 1.0;
  double h = 1.0;
  emscripten_get_element_css_size(options_.canvas, &w, &h);
  // Never below 1, since a canvas without layout may measure 0 and the CSS width is a divisor
  // later.
  cssWidth_ = std::max(1.0, w);
  cssHeight_ = std::max(1.0, h);
  double ratio = emscripten_get_device_pixel_ratio();
  if (!std::isfinite(ratio) || ratio <= 0.0) ratio = 1.0;
  const double pixels = cssWidth_ * cssHeight_ * ratio * ratio;
  // The pixel count grows with the square of the ratio, hence the root. A 2000 x 1600 page at
  // ratio 2 would need 12.8 million pixels; 4.608 / 12.8 is 0.36, whose root 0.6 brings the ratio
  // to 1.2 and the drawable to about 2400 x 1920. Rounding down below keeps it within the limit.
  if (pixels > options_.maxDrawablePixels) ratio *= std::sqrt(options_.maxDrawablePixels / pixels);
  const int dw = std::max(1, static_cast<int>(std::floor(cssWidth_ * ratio)));
  const int dh = std::max(1, static_cast<int>(std::floor(cssHeight_ * ratio)));
  // The insets can change without a resize (a phone turned, the browser's bars shown): read each frame.
  const EdgeInsets insets = SafeInsets();
  // Setting a canvas's size clears it even when the numbers are the same, so it is done only on a
  // real change.
  if (dw != drawableWidth_ || dh != drawableHeight_) {
    drawableWidth_ = dw;
    drawableHeight_ = dh;
    emscripten_set_canvas_element_size(options_.canvas, dw, dh);
  }
  CanvasScreen::Set(ScreenShape::Fit({static_cast<float>(dw), static_cast<float>(dh)}, insets));
}

EdgeInsets WebClient::SafeInsets() const {
  float css[4] = {};
  LumoraSafeInsets(css);
  const auto toDrawable = static_cast<float>(drawableWidth_ / cssWidth_);
  return {css[0] * toDrawable, css[1] * toDrawable, css[2] * toDrawable, css[3] * toDrawable};
}

Vec2 WebClient::CssToCanvas(Vec2 cssPoint) const {
  const Vec2 cssSize{static_cast<float>(cssWidth_), static_cast<float>(cssHeight_)};
  return CanvasViewport::Fit(drawableWidth_, drawableHeight_).WindowToCanvas(cssPoint, cssSize);
}

Vec2 WebClient::CanvasToCss(Vec2 canvasPoint) const {
  const Vec2 d = CanvasViewport::Fit(drawableWidth_, drawableHeight_).CanvasToDrawable(canvasPoint);
  const auto toCss = static_cast<float>(cssWidth_ / drawableWidth_);
  // Drawable y runs up from the bottom and CSS y down from the top. With a 400 x 800 page drawn at
  // 800 x 1600, drawable y 300 is 150 CSS pixels from the bottom, which gives 800 - 150 = 650.
  return {d.x * toCss, static_cast<float>(cssHeight_) - d.y * toCss};
}

void WebClient::PointerDown(Vec2 cssPoint) {
  view_->PointerDown(CssToCanvas(cssPoint));
}

void WebClient::PointerMove(Vec2 cssPoint) {
  view_->PointerMove(CssToCanvas(cssPoint));
}

void WebClient::PointerUp(Vec2 cssPoint) {
  view_->PointerUp(CssToCanvas(cssPoint));
}

void WebClient::CancelPointer() {
  // Both sources are forgotten together, so later moves or the release of the same touch or button
  // are ignored until a new press.
  finger_ = -1;
  mouseDown_ = false;
  if (view_) view_->PointerCancel();
}

void WebClient::Tick(double dt) {
  const double step = GameSession::Step(dt);
  view_->Advance(step);
  // The view and the session receive the same step, but the total adds what Frame returns, not the
  // step passed in.
  gameSeconds_ += session_->Frame(step);
  ++frames_;
}

void WebClient::Render() {
  GlRenderer::FrameInput in = view_->Frame(platform_->Now());
  // These are the sizes from the last FitCanvas, which is why PageFrame and Advance call it before
  // drawing.
  in.drawableWidth = drawableWidth_;
  in.drawableHeight = drawableHeight_;
  in.uiTime = platform_->Now();
  in.notice = platform_->Share().CurrentNotice(platform_->Now());
  renderer_->RenderFrame(in);
}

void WebClient::PageFrame(double now) {
  // A negative last time means there is no earlier frame to measure from, so this one counts as a
  // single step of 1/60 second. Otherwise frames at 10.00 and 10.02 give 0.02.
  const double dt = lastPageTime_ < 0.0 ? kStepSeconds : now - lastPageTime_;
  lastPageTime_ = now;
  // A resized page lays out again from this frame on.
  FitCanvas();
  Tick(dt);
  Render();
  if (firstFrameReported_) return;
  // Set before reporting and never cleared, so the page hears of a first frame once, after it has
  // been rendered.
  firstFrameReported_ = true;
  BrowserStorage::ReportFirstFrame();
}

void WebClient::Advance(double seconds) {
  // Rounded to the nearest whole step: 0.5 seconds runs 30, and 0.02 is 1.2 steps and runs 1. Less
  // than half a step runs none, yet a picture is still drawn.
  const long long steps = std::llround(seconds / kStepSeconds);
  FitCanvas();
  for (long long i = 0; i < steps; ++i) Tick(kStepSeconds);
  Render();
}

void WebClient::Pause() {
  if (!session_) return;
  CancelPointer();
  // Asked before the session is paused below, so a repeated call does not pause the loop again.
  if (!session_->Paused()) emscripten_pause_main_loop();
  // Every time, not only the first: a page hidden and then put away writes whatever came in between.
  session_->Pause();
  // After the session's own pause, so that the copy includes what it wrote.
  BrowserStorage::FlushNow();
}

void WebClient::Resume() {
  // A call while the game is running must stop here: clearing the last page time would replace a
  // measured frame with a fixed step.
  if (!session_ || !session_->Paused()) return;
  session_->Resume();
  // The game stood still while away; the first frame back is one step, not the time spent hidden.
  lastPageTime_ = -1.0;
  emscripten_resume_main_loop();
}

bool WebClient::Paused() const {
  return session_ && session_->Paused();
}

}  // namespace lumora
