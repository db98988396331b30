#include "platform/gl/GlRenderer.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Camera.h"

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
  if (oldest) {
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(oldest);
  }
  oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  fenceSlot_ = (fenceSlot_ + 1) % fences_.size();
}

void GlRenderer::PrepareFont() {
  if (fontPrepared_) return;
  fontPrepared_ = true;
  const auto start = std::chrono::steady_clock::now();
  if (!font_.Load(FontAtlas::DefaultFontPath())) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("renderer: font atlas " + std::to_string(font_.Width()) + " x " + std::to_string(font_.Height()) +
            " baked in " + std::to_string(static_cast<int>(ms)) + " ms");
}

bool GlRenderer::Initialize() {
  const GlslDialect dialect = DialectOfCurrentContext();
  PrepareFont();
  if (!world_.Initialize(dialect) || !ui_.Initialize(dialect, font_)) {
    Log::Error("renderer: the GL context cannot run the game's shaders");
    return false;
  }
  painter_.SetFont(font_.IsLoaded() ? &font_ : nullptr);
  ready_ = true;
  return true;
}

Color GlRenderer::Background() const {
  return backgroundSource_ ? backgroundSource_() : Color{0.2f, 0.2f, 0.25f, 1.0f};
}

RenderView GlRenderer::ViewFor(float aspect) const {
  if (scene_)
    if (const Camera* camera = Camera::Main(*scene_))
      return RenderView::FromCamera(*camera, aspect, Background());
  if (viewSource_) return viewSource_(scene_, aspect);
  return RenderView::LookAt({0, 4, 12}, {0, 2.5f, 0}, 40.0f, aspect, Background());
}

void GlRenderer::RenderFrame(const FrameInput& in) {
  stats_ = Stats{};
  if (!ready_) return;
  viewport_ = CanvasViewport::Fit(in.drawableWidth, in.drawableHeight);
  view_ = ViewFor(static_cast<float>(viewport_.drawableWidth) / static_cast<float>(viewport_.drawableHeight));
  const RenderView& view = view_;
  lastOffscreen_ = in.offscreen && frameTarget_.Ensure(viewport_.drawableWidth, viewport_.drawableHeight);
  if (lastOffscreen_)
    frameTarget_.Bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport_.drawableWidth, viewport_.drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(static_cast<GLint>(in.nudge.x), static_cast<GLint>(in.nudge.y), viewport_.drawableWidth,
             viewport_.drawableHeight);

  labels_.clear();
  if (scene_) world_.Render(*scene_, view, viewport_, in.sceneTime, labels_);
  painter_.Begin(viewport_.scale, in.uiTime);
  painter_.PaintWorldLabels(labels_);
  if (scene_) painter_.PaintCanvases(*scene_);
  if (in.notice) painter_.PaintNotice(*in.notice);
  if (in.ad) painter_.PaintAdOverlay(*in.ad);
  painter_.End();
  ui_.Draw(painter_.Batch(), viewport_);
  Throttle();

  const SceneRenderer::Stats& w = world_.LastStats();
  stats_.drawCalls = w.drawCalls + ui_.LastDrawCalls();
  stats_.instances = w.instances;
  stats_.strands = w.strands;
  stats_.particles = w.particles;
  stats_.triangles = w.triangles;
  stats_.uiQuads = static_cast<int>(painter_.Batch().QuadCount());
  digest_ = world_.LastDigest() * 31u + painter_.Batch().Digest();
}

void GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  width = viewport_.drawableWidth;
  height = viewport_.drawableHeight;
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
  world_.Render(*scene_, *view, CanvasViewport::Fit(width, height), Time::time(), ignored);
  RenderTarget::ReadTopFirst(width, height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace lumora
