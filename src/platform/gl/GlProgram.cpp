/*
 * Turns a pair of GLSL bodies into a linked GL program, with errors going to the log. The dialect
 * picks a header that is put before both bodies, so one source serves desktop GL and GLES. Each
 * stage is compiled, then both are linked, and the result replaces the held program only once
 * everything has succeeded. All of it needs a current GL context.
 */
#include "platform/gl/GlProgram.h"

#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace lumora {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null, so 1 means an empty log.
  if (length <= 1) return "(no message)";
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum stage, std::string_view header, std::string_view body, std::string_view name) {
  const GLuint shader = glCreateShader(stage);
  const char* sources[2] = {header.data(), body.data()};
  // Explicit lengths let the views point at text that is not null-terminated.
  const GLint lengths[2] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
  glShaderSource(shader, 2, sources, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  Log::Error(std::string("renderer: the ") + std::string(name) +
             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader does not compile: " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlslDialect DialectOfCurrentContext() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Without a version string (no current context) the answer is Desktop330.
  return version && std::strstr(version, "OpenGL ES") ? GlslDialect::Es300 : GlslDialect::Desktop330;
}

std::string_view ShaderHeader(GlslDialect dialect) {
  // GLSL ES fragment shaders have no default float precision, so the header must set one.
  if (dialect == GlslDialect::Es300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::Build(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody,
                      std::string_view name) {
  const std::string_view header = ShaderHeader(dialect);
  const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, name);
  // A failed vertex stage skips the fragment stage, so only the first error is logged.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragmentBody, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only flagged here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("renderer: the " + std::string(name) + " program does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  // Reached only after a good link: a failed rebuild leaves the previous program in place.
  if (id_ != 0) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace lumora
