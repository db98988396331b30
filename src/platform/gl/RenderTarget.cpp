/*
 * Owns one framebuffer with an RGBA8 colour and a packed depth-stencil renderbuffer, and reads
 * pixels back to memory. Ensure has to return true before Bind: without a target the handle is 0,
 * and Bind then selects the default framebuffer. ReadTopFirst reads whatever framebuffer is bound,
 * so the caller binds one first.
 */
#include "platform/gl/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace lumora {

RenderTarget::~RenderTarget() {
  Release();
}

// Zeroing the handles and the size makes a second call do nothing and makes the next Ensure build
// anew.
void RenderTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // A rebuild leaves framebuffer 0 bound, so callers bind the target after Ensure, not before.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("renderer: an off-screen target of " + std::to_string(width) + " x " + std::to_string(height) +
               " is refused by the driver");
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::ReadTopFirst(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  // Rows must be tightly packed: under an alignment of 8, a row of 3 pixels would take 16 bytes,
  // not 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands rows bottom first; pictures go top first.
  std::vector<uint8_t> swap(row);
  // With 5 rows, 0 and 4 trade places, then 1 and 3; row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

}  // namespace lumora
