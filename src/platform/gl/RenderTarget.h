#pragma once

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <vector>

namespace lumora {

// An off-screen colour and depth target, for pictures of a camera and for screenshots.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the target at this size when it differs; false when the driver refuses it.
  bool Ensure(int width, int height);
  void Bind() const;
  GLuint Id() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Reads the currently bound framebuffer's lower-left `width` x `height` as RGBA8, rows from the top.
  static void ReadTopFirst(int width, int height, std::vector<uint8_t>& rgba);

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace lumora
