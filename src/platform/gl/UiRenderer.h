#pragma once

#include "platform/gl/GlApi.h"

#include "platform/gl/CanvasViewport.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/UiBatch.h"

namespace lumora {

// Puts a UI batch on screen: one buffer upload and a draw for each run of the batch, in batch order.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Initialize(GlslDialect dialect, const FontAtlas& atlas);
  // Draws over whatever is in the current viewport, which spans `viewport`'s drawable.
  void Draw(const UiBatch& batch, const CanvasViewport& viewport);
  int LastDrawCalls() const { return drawCalls_; }

 private:
  bool BuildPrograms(GlslDialect dialect);
  static void SetUniforms(const GlProgram& program, const CanvasViewport& viewport);

  GlProgram programs_[3];  // by UiPass
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLuint atlas_ = 0;
  int drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace lumora
