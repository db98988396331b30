#pragma once

// The one place that knows where the GL entry points come from: libepoxy on the desktop, the toolchain's
// GLES 3 (WebGL 2) in the browser. Everything above uses the GLES 3.0 subset either way.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// WebGL forbids waiting on a fence (its longest client wait is 0 and longer ones are errors); the browser
// paces the frames itself, so a wait there becomes a poll.
inline GLenum LumoraClientWaitSync(GLsync sync, GLbitfield flags, GLuint64) {
  return glClientWaitSync(sync, flags, 0);
}
#define glClientWaitSync LumoraClientWaitSync
#else
#include <epoxy/gl.h>
#endif
