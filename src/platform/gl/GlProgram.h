#pragma once

#include "platform/gl/GlApi.h"

#include <string>
#include <string_view>

namespace lumora {

// Shaders are written once in the subset GLSL 3.30 and GLSL ES 3.00 share; the header line is picked
// for the context at run time, so the browser build takes the same sources.
enum class GlslDialect { Desktop330, Es300 };

GlslDialect DialectOfCurrentContext();
std::string_view ShaderHeader(GlslDialect dialect);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with a log line naming `name` and the driver's message.
  bool Build(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody,
             std::string_view name);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace lumora
