/*
 * Streams a UI batch to the GPU and draws it with three variants of one shader pair. Initialize
 * compiles the variants, records the vertex layout in a vertex array and uploads the font atlas;
 * Draw then refills the same two buffers on every call. The ready flag is set last, and until then
 * Draw and the destructor do nothing. A current GL context is needed for all of them.
 */
#include "platform/gl/UiRenderer.h"

#include <cstddef>
#include <string>

#include "platform/gl/Shaders.h"

namespace lumora {
namespace {

// GL takes byte offsets into the bound buffer through pointer parameters; the value is never
// dereferenced.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Indexed by the run's pass value, as are kPassNames and programs_, so the three must keep the
// same order.
constexpr std::string_view kPassDefines[3] = {"", "#define UI_GLYPHS\n", "#define UI_RARE\n"};
constexpr const char* kPassNames[3] = {"ui shapes", "ui glyphs", "ui rare shapes"};

}  // namespace

// A failed Initialize returns before any of these names is generated, so there is nothing to
// delete.
UiRenderer::~UiRenderer() {
  if (!ready_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteTextures(1, &atlas_);
}

void UiRenderer::SetUniforms(const GlProgram& program, const CanvasViewport& v) {
  const float w = static_cast<float>(v.drawableWidth);
  const float h = static_cast<float>(v.drawableHeight);
  // The first two values scale and the last two shift. With a drawable 1000 wide, scale 2 and
  // offset 100, canvas x 400 lands on pixel 900, and 400 * 0.004 - 0.8 = 0.8 in clip space.
  glUniform4f(program.Uniform("uCanvasToClip"), 2.0f * v.scale / w, 2.0f * v.scale / h,
              2.0f * v.offsetX / w - 1.0f, 2.0f * v.offsetY / h - 1.0f);
  glUniform1f(program.Uniform("uPixelsPerUnit"), v.scale);
  // Unit 0 is the one Draw binds the atlas to.
  glUniform1i(program.Uniform("uAtlas"), 0);
}

bool UiRenderer::BuildPrograms(GlslDialect dialect) {
  for (int i = 0; i < 3; ++i) {
    const std::string fragment = std::string(kPassDefines[i]) + std::string(shaders::kUiFragment);
    if (!programs_[i].Build(dialect, shaders::kUiVertex, fragment, kPassNames[i])) return false;
  }
  return true;
}

bool UiRenderer::Initialize(GlslDialect dialect, const FontAtlas& atlas) {
  if (!BuildPrograms(dialect)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  // The call captures the buffer bound to GL_ARRAY_BUFFER, so vertices_ has to be bound before it.
  // Each attribute reads consecutive floats from the named member, which fixes the member order in
  // UiVertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, extra)));
  // The index buffer binding is part of the vertex array, so it is made while vao_ is bound; Draw
  // relies on it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows of one-byte texels are tightly packed; the default alignment of 4 would misread a width
  // such as 510.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlas.IsLoaded()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
  } else {
    // A single zero texel keeps the texture valid when no font was loaded, so shapes can still be
    // drawn.
    const unsigned char empty = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
  }
  // The default minifying filter expects mipmaps, and only level 0 is uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ready_ = true;
  return true;
}

void UiRenderer::Draw(const UiBatch& batch, const CanvasViewport& v) {
  // Reset before the early return, so an empty batch reports zero draws.
  drawCalls_ = 0;
  if (!ready_ || batch.Indices().empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that coverage adds up: 0.5 over an opaque pixel gives 0.5 + 0.5 = 1,
  // where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(UiVertex)),
               batch.Vertices().data(), GL_STREAM_DRAW);
  // Fills indices_ without binding it, since binding vao_ already did.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(uint32_t)),
               batch.Indices().data(), GL_STREAM_DRAW);
  // Each run is one draw with the cheapest program that can draw it; the runs keep painter's order.
  bool used[3] = {};
  for (const UiRun& run : batch.Runs()) {
    const auto pass = static_cast<size_t>(run.pass);
    programs_[pass].Use();
    // Uniforms stay with their program, so once per program and Draw is enough. It must follow
    // Use, because glUniform calls act on the current program.
    if (!used[pass]) SetUniforms(programs_[pass], v);
    used[pass] = true;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   Offset(run.firstIndex * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A depth clear obeys this mask, so leaving it off would keep a later clear from working.
  glDepthMask(GL_TRUE);
}

}  // namespace lumora
