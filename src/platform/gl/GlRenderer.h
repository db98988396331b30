#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/services/Renderer.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/CanvasViewport.h"
#include "platform/gl/DesktopShareSheet.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/UiPainter.h"
#include "platform/gl/UiRenderer.h"

namespace lumora {

class Scene;
class SceneLook;

// The game's picture on GL 3.3 core / GLES 3.0: the 3D world, then every UI object and the platform's
// overlays in one batch. Also the renderer service the game asks for a camera's picture.
class GlRenderer final : public Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int strands = 0;
    int particles = 0;
    int uiQuads = 0;
    int triangles = 0;
    int redrawnPixels = 0;  // of the picture, what was drawn again (all of it unless only a part changed)
  };
  struct FrameInput {
    int drawableWidth = 1;
    int drawableHeight = 1;
    Vec2 nudge{0.0f};        // pixels the whole picture is moved by (haptics)
    double sceneTime = 0.0;  // game time: particles, animated materials
    double uiTime = 0.0;     // real time: bobbing arrows, spinners
    const AdOverlay* ad = nullptr;
    std::optional<DesktopShareSheet::Notice> notice;
    // Into an off-screen target of drawable size instead of the window: frames that are read back
    // (screenshots, tests) must not depend on a window being shown. That picture is kept from frame to
    // frame, so only what changed in it is drawn again; PresentOffscreen shows it.
    bool offscreen = false;
  };
  GlRenderer();
  ~GlRenderer() override;

  // Bakes the font. Needs no GL context, so it may run on another thread while the window opens (and
  // before Initialize, which bakes it otherwise).
  void PrepareFont();
  // Needs a current GL context. False (with log lines) when its shaders do not build there.
  bool Initialize();
  bool IsReady() const { return ready_; }

  void SetScene(const Scene* scene) { scene_ = scene; }
  // The game's look (the view when the scene has no camera, the background, named pictures, strands);
  // it must outlive its use here. Null draws plain defaults.
  void SetLook(const SceneLook* look);
  UiPainter& Painter() { return painter_; }
  SceneRenderer& World() { return world_; }
  const FontAtlas& Font() const { return font_; }

  void RenderFrame(const FrameInput& input);
  // Every frame drawn whole even into the kept picture, as after a change of view: the worst case.
  void SetDrawWhole(bool whole) { drawWhole_ = whole; }
  // The last frame's pixels (before the swap), rows from the top; its size comes back too.
  void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Copies an off-screen frame to the window, so scripted runs still show what they draw.
  void PresentOffscreen() const;

  bool RenderCamera(const Camera& camera, int width, int height, std::vector<uint8_t>& rgba) override;
  // The last frame drawn again whole into a spare target and read back (rows from the top), leaving the
  // kept picture and what the next frame compares with as they were: what a partly drawn frame must match.
  void ReadWholeFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  const Stats& LastStats() const { return stats_; }
  // Changes whenever anything drawn moved; the pacer sleeps while it stays the same.
  uint64_t LastDigest() const { return digest_; }
  const CanvasViewport& LastViewport() const { return viewport_; }
  const RenderView& LastView() const { return view_; }

 private:
  RenderView ViewFor(float aspect) const;
  // Walks the world and paints the UI for `in`; then draws them, within `only` when given.
  void PrepareFrame(const FrameInput& in);
  void DrawFrame(const FrameInput& in, const PixelRect* only);
  PixelRect Damage(const FrameInput& in);
  void Throttle();
  Color Background() const;
  // After the first frame: what the start freed goes back to the system.
  static void ReleaseStartMemory();

  FontAtlas font_;
  SceneRenderer world_;
  UiRenderer ui_;
  UiPainter painter_;
  RenderTarget offscreen_;
  RenderTarget frameTarget_;
  RenderTarget wholeTarget_;
  FrameDamage damage_;
  FrameInput lastInput_;
  bool lastOffscreen_ = false;
  bool drawWhole_ = false;
  std::array<GLsync, 2> fences_{};
  size_t fenceSlot_ = 0;
  std::vector<WorldLabel> labels_;
  const Scene* scene_ = nullptr;
  const SceneLook* look_ = nullptr;
  CanvasViewport viewport_;
  RenderView view_;
  Stats stats_;
  uint64_t digest_ = 0;
  bool fontPrepared_ = false;
  bool firstFrameDrawn_ = false;
  bool ready_ = false;
};

}  // namespace lumora
