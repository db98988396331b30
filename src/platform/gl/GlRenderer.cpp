/*
 * Draws one frame of the game: the scene's 3D world first, then a single batch of UI quads over
 * it. RenderFrame fits the viewport, picks the view and calls PrepareFrame, which fills the labels
 * and the batch; Damage and DrawFrame read those, so they must come after it. An off-screen frame
 * redraws just the changed rectangle of a kept target, while a window frame is drawn whole.
 * ReadFrame, PresentOffscreen and ReadWholeFrame work from the state the last RenderFrame left
 * behind.
 */
#include "platform/gl/GlRenderer.h"

#include <chrono>
#include <filesystem>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Camera.h"
#include "engine/render/SceneLook.h"
#include "platform/gl/FrameHash.h"

namespace lumora {

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  for (GLsync& fence : fences_)
    if (fence) glDeleteSync(fence);
}

void GlRenderer::Throttle() {
  // At most two frames in flight. Off-screen frames never swap, and without this a deferred rasteriser
  // queues every one of them (and their buffers) while the game runs ahead.
  GLsync& oldest = fences_[fenceSlot_];
  // The slot holds the fence set two frames ago: frames 0 and 1 fill slots 0 and 1 without
  // waiting, and frame 2 waits for frame 0.
  if (oldest) {
    // The flush bit sends the fence off first, or the wait could be for something still queued
    // here. The timeout is in nanoseconds: after one second the frame goes on regardless.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(oldest);
  }
  oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  fenceSlot_ = (fenceSlot_ + 1) % fences_.size();
}

void GlRenderer::PrepareFont() {
  if (fontPrepared_) return;
  // Set before loading, so a failed load is not tried again and Initialize does not repeat an
  // early call. The flag is a plain bool: a call on another thread must have finished before
  // Initialize runs.
  fontPrepared_ = true;
  const auto start = std::chrono::steady_clock::now();
  // The build bakes the atlas; baking the font here is the way out when that file is missing.
  const std::filesystem::path built = FontAtlas::BuiltAtlasPath();
  std::error_code ec;
  const bool haveBuilt = std::filesystem::is_regular_file(built, ec);
  if (!haveBuilt) Log::Info("renderer: no font atlas at " + built.string() + "; baking the font");
  const bool read = haveBuilt && font_.Load(built);
  if (!read && !font_.Load(FontAtlas::DefaultFontPath())) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("renderer: font atlas " + std::to_string(font_.Width()) + " x " + std::to_string(font_.Height()) +
            (read ? " read" : " baked") + " in " + std::to_string(static_cast<int>(ms)) + " ms");
}

bool GlRenderer::Initialize() {
  const GlslDialect dialect = DialectOfCurrentContext();
  PrepareFont();
  if (!world_.Initialize(dialect) || !ui_.Initialize(dialect, font_)) {
    Log::Error("renderer: the GL context cannot run the game's shaders");
    return false;
  }
  painter_.SetFont(font_.IsLoaded() ? &font_ : nullptr);
  // The texture holds the atlas now; the painter only needs its glyph table.
  font_.ReleasePixels();
  // Every program is built: the compiler's own tables (a few MB under a software driver) can go.
  glReleaseShaderCompiler();
  ready_ = true;
  return true;
}

void GlRenderer::SetLook(const SceneLook* look) {
  look_ = look;
  painter_.SetLook(look);
  world_.SetLook(look);
}

Color GlRenderer::Background() const {
  return look_ ? look_->Background() : Color{0.2f, 0.2f, 0.25f, 1.0f};
}

RenderView GlRenderer::ViewFor(float aspect) const {
  if (scene_)
    if (const Camera* camera = Camera::Main(*scene_))
      return RenderView::FromCamera(*camera, aspect, Background());
  if (look_) {
    const SceneLook::Framing f = look_->ViewFor(scene_, aspect);
    return RenderView::LookAt(f.eye, f.target, f.fovDegrees, aspect, Background());
  }
  return RenderView::LookAt({0, 4, 12}, {0, 2.5f, 0}, 40.0f, aspect, Background());
}

void GlRenderer::RenderFrame(const FrameInput& in) {
  stats_ = Stats{};
  if (!ready_) return;
  // ReadWholeFrame paints from this copy. It holds the ad overlay as a bare pointer, so the
  // overlay must live until then.
  lastInput_ = in;
  viewport_ = CanvasViewport::Fit(in.drawableWidth, in.drawableHeight);
  view_ = ViewFor(static_cast<float>(viewport_.drawableWidth) / static_cast<float>(viewport_.drawableHeight));
  PrepareFrame(in);
  // If the target cannot be made, the frame takes the window path below.
  lastOffscreen_ = in.offscreen && frameTarget_.Ensure(viewport_.drawableWidth, viewport_.drawableHeight);
  if (lastOffscreen_) {
    frameTarget_.Bind();
    if (drawWhole_) damage_.Invalidate();
    const PixelRect only = Damage(in);
    // An empty rectangle means nothing changed: the kept picture stands and the stats stay at
    // zero.
    if (!only.Empty()) DrawFrame(in, &only);
  } else {
    // The window's picture is not kept between frames: it is drawn whole, and the kept one is stale.
    damage_.Invalidate();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawFrame(in, nullptr);
  }
  Throttle();
  digest_ = world_.LastDigest() * 31u + painter_.Batch().Digest();
  if (!firstFrameDrawn_) {
    firstFrameDrawn_ = true;
    ReleaseStartMemory();
  }
}

void GlRenderer::ReleaseStartMemory() {
#ifdef __GLIBC__
  // Reading the font, building the scene, compiling the shaders and the driver's first frame leave freed
  // memory all through the heap, which the allocator keeps for itself unless asked to hand it back. The
  // frame is finished first, so what drawing it freed goes back too (the window's swap waits for it
  // anyway).
  glFinish();
  malloc_trim(0);
#endif
}

void GlRenderer::PrepareFrame(const FrameInput& in) {
  labels_.clear();
  if (scene_) world_.Prepare(*scene_, view_, viewport_, in.sceneTime, labels_);
  painter_.Begin(viewport_.scale, in.uiTime);
  painter_.PaintWorldLabels(labels_);
  if (scene_) painter_.PaintCanvases(*scene_);
  if (in.notice) painter_.PaintNotice(*in.notice);
  if (in.ad) painter_.PaintAdOverlay(*in.ad);
  painter_.End();
}

// Finds the rectangle of the kept picture to draw again. The key covers what touches all pixels;
// the world and each UI quad then report their own changes, a quad as a hash of its vertices with
// the rectangle it covers.
PixelRect GlRenderer::Damage(const FrameInput& in) {
  const int w = viewport_.drawableWidth;
  const int h = viewport_.drawableHeight;
  // What every pixel depends on: the picture's size and place, the view, the background.
  uint64_t key = HashWords(kFrameHashSeed, &w, sizeof(w));
  key = HashWords(key, &h, sizeof(h));
  key = HashWords(key, &in.nudge, sizeof(in.nudge));
  key = HashWords(key, &view_.view, sizeof(view_.view));
  key = HashWords(key, &view_.projection, sizeof(view_.projection));
  key = HashWords(key, &view_.background, sizeof(view_.background));
  damage_.Begin(w, h, key);
  if (scene_) world_.ReportDamage(damage_, view_, w, h, in.nudge, in.sceneTime);
  const std::vector<UiVertex>& vertices = painter_.Batch().Vertices();
  for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
    const UiVertex* quad = &vertices[q];
    // The bounds start inside out, so the first corner sets both. It has to be lowest(): min() is
    // the smallest positive float, wrong for corners below zero.
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (int c = 0; c < 4; ++c) {
      const Vec2 p = viewport_.CanvasToDrawable({quad[c].x, quad[c].y}) + in.nudge;
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    damage_.Ui(HashWords(kFrameHashSeed, quad, 4 * sizeof(UiVertex)),
               PixelRect::Around(low.x, low.y, high.x, high.y, 2.0f, w, h));
  }
  return damage_.Finish();
}

void GlRenderer::DrawFrame(const FrameInput& in, const PixelRect* only) {
  const int w = viewport_.drawableWidth;
  const int h = viewport_.drawableHeight;
  glViewport(0, 0, w, h);
  if (only) {
    // glClear obeys the scissor, so this comes first: outside the rectangle the kept picture
    // survives. x1 and y1 lie one past the last pixel, so x0 = 10 and x1 = 30 give a width of 20.
    glEnable(GL_SCISSOR_TEST);
    glScissor(only->x0, only->y0, only->x1 - only->x0, only->y1 - only->y0);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glClearColor(view_.background.r, view_.background.g, view_.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The strip the nudge uncovers shows the background cleared above. The cast drops the fraction:
  // 1.7 moves the picture by 1 pixel.
  glViewport(static_cast<GLint>(in.nudge.x), static_cast<GLint>(in.nudge.y), w, h);
  if (scene_) world_.Draw(view_, in.sceneTime, only);
  ui_.Draw(painter_.Batch(), viewport_);
  // Left on, it would clip later clears and the blit in PresentOffscreen.
  glDisable(GL_SCISSOR_TEST);

  const SceneRenderer::Stats& s = world_.LastStats();
  stats_.drawCalls = s.drawCalls + ui_.LastDrawCalls();
  stats_.instances = s.instances;
  stats_.strands = s.strands;
  stats_.particles = s.particles;
  stats_.triangles = s.triangles;
  stats_.uiQuads = static_cast<int>(painter_.Batch().QuadCount());
  stats_.redrawnPixels = only ? only->Area() : w * h;
}

void GlRenderer::ReadWholeFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = viewport_.drawableWidth;
  height = viewport_.drawableHeight;
  if (!ready_ || !wholeTarget_.Ensure(width, height)) {
    rgba.clear();
    return;
  }
  // Damage is not called on this path, so what the next frame compares with stays put. DrawFrame
  // overwrites the stats, so they are saved and put back.
  const Stats kept = stats_;
  PrepareFrame(lastInput_);
  wholeTarget_.Bind();
  DrawFrame(lastInput_, nullptr);
  RenderTarget::ReadTopFirst(width, height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats_ = kept;
}

void GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  width = viewport_.drawableWidth;
  height = viewport_.drawableHeight;
  // A window frame has to be read before the swap, after which the back buffer's content is
  // undefined.
  if (lastOffscreen_)
    frameTarget_.Bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  RenderTarget::ReadTopFirst(width, height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::PresentOffscreen() const {
  if (!lastOffscreen_) return;
  const int w = viewport_.drawableWidth;
  const int h = viewport_.drawableHeight;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_.Id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::RenderCamera(const Camera& camera, int width, int height, std::vector<uint8_t>& rgba) {
  if (!ready_ || !scene_ || width <= 0 || height <= 0) return false;
  const std::optional<RenderView> view =
      RenderView::FromCamera(camera, static_cast<float>(width) / static_cast<float>(height), Background());
  if (!offscreen_.Ensure(width, height)) return false;
  offscreen_.Bind();
  glViewport(0, 0, width, height);
  glClearColor(view->background.r, view->background.g, view->background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<WorldLabel> ignored;
  // The labels are dropped: the UI batch paints them, and a camera's picture has none.
  world_.Render(*scene_, *view, CanvasViewport::Fit(width, height), Time::time(), ignored);
  RenderTarget::ReadTopFirst(width, height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace lumora
